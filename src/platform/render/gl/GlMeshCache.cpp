#include "platform/render/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace crumple::platform::gl {

namespace {

/// The next smaller level of a mipmap chain: each pixel the mean of the 2 × 2 it covers (an odd
/// last row or column repeats itself), halved across and then down with rounding, byte for byte
/// what Mesa's linear blit to half size makes of it.
std::vector<std::uint8_t> HalfSize(const std::uint8_t* rgba, int width, int height) {
    int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(w) * h * 4);
    auto at = [rgba, width](int x, int y, int c) {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c];
    };
    for (int y = 0; y < h; ++y) {
        int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                int top = (at(x0, y0, c) + at(x1, y0, c) + 1) >> 1;
                int bottom = (at(x0, y1, c) + at(x1, y1, c) + 1) >> 1;
                half[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>((top + bottom + 1) >> 1);
            }
        }
    }
    return half;
}

/// Fills one attribute's buffer, or gives the attribute a constant when the mesh lacks it.
template <class T>
std::size_t Attribute(GLuint index, GLuint buffer, const std::vector<T>& data, GLint components,
                      GLenum usage, const float (&constant)[4]) {
    // The disabled flag belongs to the bound vertex array, but the constant is context state
    // shared by all of them. That works because Upload passes the same constant for a given index
    // whatever the mesh.
    if (data.empty()) {
        glDisableVertexAttribArray(index);
        glVertexAttrib4fv(index, constant);
        return 0;
    }
    std::size_t bytes = data.size() * sizeof(T);
    // The buffer must be bound before glVertexAttribPointer, which records the current
    // GL_ARRAY_BUFFER in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data.data(), usage);
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    return bytes;
}

/// Fills the bound index buffer.
template <class T>
std::size_t Indices(const std::vector<T>& indices, GLenum usage) {
    std::size_t bytes = indices.size() * sizeof(T);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), indices.data(), usage);
    return bytes;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : meshes_)
        Release(entry);
    for (auto& [texture, entry] : textures_)
        glDeleteTextures(1, &entry.id);
}

void GlMeshCache::Draw(const MeshPtr& mesh, std::size_t subMesh) {
    const MeshEntry& entry = Bind(mesh);
    const SubMesh& sub = mesh->SubMeshes()[subMesh];
    GLenum type = entry.indexBytes == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), type,
                   reinterpret_cast<void*>(std::uintptr_t{sub.indexStart} * entry.indexBytes));
}

void GlMeshCache::WantUvs(const MeshPtr& mesh) {
    Entry(mesh).uvsWanted = true;
}

GlMeshCache::MeshEntry& GlMeshCache::Entry(const MeshPtr& mesh) {
    MeshEntry& entry = meshes_[mesh.get()];
    // A freed mesh's address may come back for a new one: the owner tells them apart.
    if (entry.owner.lock() != mesh) {
        Release(entry);
        entry.owner = mesh;
    }
    return entry;
}

GlMeshCache::MeshEntry& GlMeshCache::Bind(const MeshPtr& mesh) {
    MeshEntry& entry = Entry(mesh);
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(5, entry.buffers);
    }
    glBindVertexArray(entry.vao);
    if (entry.version != mesh->Version() || entry.uvsWanted != entry.uvsSent) {
        Upload(*mesh, entry);
        entry.version = mesh->Version();
        // The driver keeps its own copy; a mesh that is only drawn needs no second one.
        mesh->ReleaseArrays();
    }
    return entry;
}

void GlMeshCache::Upload(const Mesh& mesh, MeshEntry& entry) {
    GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const float up[4] = {0, 1, 0, 0}, white[4] = {1, 1, 1, 1}, zero[4] = {0, 0, 0, 0};
    // An array is sent when it changed or when its length did (a fresh entry has neither).
    auto stale = [&](Mesh::Array array, std::size_t size) {
        auto i = static_cast<std::size_t>(array);
        bool changed = entry.arrays[i] != mesh.ArrayVersion(array) || entry.sizes[i] != size ||
                       entry.version == 0;
        entry.arrays[i] = mesh.ArrayVersion(array);
        entry.sizes[i] = size;
        return changed;
    };
    std::size_t bytes = 0;
    if (stale(Mesh::Array::Vertices, mesh.Size(Mesh::Array::Vertices)))
        bytes += Attribute(0, entry.buffers[0], mesh.Vertices(), 3, usage, zero);
    if (stale(Mesh::Array::Normals, mesh.Size(Mesh::Array::Normals)))
        bytes += Attribute(1, entry.buffers[1], mesh.Normals(), 3, usage, up);
    if (stale(Mesh::Array::Colors, mesh.Size(Mesh::Array::Colors)))
        bytes += Attribute(2, entry.buffers[2], mesh.Colors(), 4, usage, white);
    // Only a textured draw reads the UVs: a mesh never drawn so (every car) goes without them.
    bool uvsStale = stale(Mesh::Array::Uvs, mesh.Size(Mesh::Array::Uvs));
    if (uvsStale || entry.uvsWanted != entry.uvsSent) {
        if (entry.uvsWanted)
            bytes += Attribute(3, entry.buffers[3], mesh.Uvs(), 2, usage, zero);
        else
            Attribute(3, entry.buffers[3], std::vector<Vec2>{}, 2, usage, zero);
        entry.uvsSent = entry.uvsWanted;
    }
    // Sent again too when the vertices grew past what the index size held.
    bool resized = entry.indexBytes != mesh.IndexBytes();
    if (stale(Mesh::Array::Triangles, mesh.Size(Mesh::Array::Triangles)) || resized) {
        const auto& indices = mesh.Triangles();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.buffers[4]);
        entry.indexBytes = static_cast<unsigned>(mesh.IndexBytes());
        if (entry.indexBytes == 2) {
            // Half the bytes in the driver's copy, and the same triangles drawn.
            std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
            bytes += Indices(shorts, usage);
        } else {
            bytes += Indices(indices, usage);
        }
    }
    bytesThisFrame_ += bytes;
}

unsigned GlMeshCache::Texture(const TexturePtr& texture) {
    TextureEntry& entry = textures_[texture.get()];
    if (entry.owner.lock() == texture && entry.id != 0)
        return entry.id;
    if (entry.id != 0)
        glDeleteTextures(1, &entry.id);
    entry.owner = texture;
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pixels let go after an earlier upload (by another renderer) are read from the file again.
    std::vector<std::uint8_t> decoded;
    if (texture->rgba.empty() && texture->decode)
        decoded = texture->decode();
    const std::vector<std::uint8_t>& rgba = decoded.empty() ? texture->rgba : decoded;
    bool complete = texture->width > 0 && texture->height > 0 &&
                    rgba.size() >= static_cast<std::size_t>(texture->width) *
                                       static_cast<std::size_t>(texture->height) * 4;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    int width = complete ? texture->width : 1, height = complete ? texture->height : 1;
    const std::uint8_t* pixels = complete ? rgba.data() : white;
    // The smaller levels are made here rather than by glGenerateMipmap: a software GL compiles
    // blit shaders for that, which costs more than the whole chain takes on the CPU.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> level;
    for (int n = 1; width > 1 || height > 1; ++n) {
        level = HalfSize(pixels, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        pixels = level.data();
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
    // The driver keeps its own copy; the file can make the pixels again.
    if (texture->decode)
        std::vector<std::uint8_t>().swap(texture->rgba);
    return entry.id;
}

void GlMeshCache::EndFrame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// The buffers are created together with the vertex array, so a nonzero `vao` stands for both.
// Resetting the entry also zeroes its version, which makes the next Upload send every array.
void GlMeshCache::Release(MeshEntry& entry) {
    if (entry.vao != 0) {
        glDeleteVertexArrays(1, &entry.vao);
        glDeleteBuffers(5, entry.buffers);
    }
    entry = {};
}

}  // namespace crumple::platform::gl
