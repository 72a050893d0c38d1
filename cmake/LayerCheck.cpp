// Linked with one game library taken whole: the program links only when nothing in that
// library calls into a folder above it.
int main() {
    return 0;
}
