/*
 * Prints, looks up and changes entries of the saved-data store from the command line.
 * RunPrefsCommand opens the store in the data folder and hands it to one helper per action, whose
 * return value is the exit code: 1 for a value that cannot be shown, 2 for a refused edit. Keys
 * and text from the store go through Printable before they are written out, and the coin tag's
 * value is replaced by a placeholder.
 */
#include "cli/PrefsCommand.h"

#include <charconv>
#include <ostream>
#include <variant>

#include "garage/PrefsFlags.h"
#include "garage/SavedMoney.h"
#include "garage/Utilities.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::cli {

namespace {

// Stands for the coin tag's key, which is a setting of the build and never shown.
constexpr const char* TagName = "(the coin count's integrity tag)";
constexpr const char* HiddenValue = "(hidden)";

// The whole text must be the number: "12x" stops before `end` and is refused, as are "", "+5" and
// "2147483648", which does not fit. After a refusal `value` may still hold a parsed prefix, so
// callers look at the result first.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

void PrintValue(std::ostream& out, const platform::PrefsStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        out << *i;
    } else {
        out << platform::Printable(std::get<std::string>(value));
    }
}

std::string Quoted(const std::string& key) {
    return "'" + platform::Printable(key) + "'";
}

/// The colour locks of a car model, read as the garage reads them: " (3 flags, 1 = locked: 1 0
/// 1)", or why the garage cannot read them.
void PrintFlagArray(const platform::PrefsStore& store, const std::string& key, std::ostream& out) {
    // The garage's reader reports trouble through its log, so a log kept in memory catches it
    // here; a line in it means the reason is printed instead of the flags.
    auto problems = std::make_shared<platform::MemoryLogSink>();
    platform::Log log(problems);
    std::vector<bool> flags = garage::PrefsFlags::GetFlagArray(store, log, key, true, 0);
    if (!problems->lines.empty()) {
        out << "  (unreadable: " << platform::Printable(problems->lines.front().text) << ")";
        return;
    }
    out << "  (" << flags.size() << " flags, 1 = locked:";
    for (bool flag : flags)
        out << ' ' << (flag ? 1 : 0);
    out << ")";
}

bool IsFlagArrayKey(const std::string& key) {
    return key.starts_with("ColorSet");
}

int List(const platform::PrefsStore& store, std::ostream& out) {
    bool tagged = false;
    for (const auto& entry : store.List()) {
        if (entry.key == garage::Utilities::moneyVerifyField) {
            // Held back so that its stored value is not printed; one line after the loop shows
            // that it exists.
            tagged = true;
            continue;
        }
        out << platform::Printable(entry.key) << " = ";
        PrintValue(out, entry.value);
        if (IsFlagArrayKey(entry.key) && std::holds_alternative<std::string>(entry.value))
            PrintFlagArray(store, entry.key, out);
        out << '\n';
    }
    if (tagged)
        out << TagName << " = " << HiddenValue << '\n';
    return 0;
}

int Get(const platform::PrefsStore& store, const std::string& key, std::ostream& out,
        std::ostream& err) {
    const bool isTag = key == garage::Utilities::moneyVerifyField;
    const std::string name = isTag ? std::string(TagName) : Quoted(key);
    // Asked before Get, so that a missing key and a value of an unsupported type get different
    // messages.
    if (!store.HasKey(key)) {
        err << "crumple: no saved value under " << name << '\n';
        return 1;
    }
    if (isTag) {
        out << HiddenValue << '\n';
        return 0;
    }
    const auto value = store.Get(key);
    if (!value) {
        err << "crumple: the value under " << name
            << " is neither text nor a whole number of 32 bits, so the game does not read it\n";
        return 1;
    }
    PrintValue(out, *value);
    out << '\n';
    return 0;
}

int Set(platform::PrefsStore& store, const PrefsRequest& request, std::ostream& err) {
    int number = 0;
    // With valueIsText the number is not even tried, so "5" stays text, and text for the money key
    // is refused below. Without it "007" is stored as 7, and "3000000000", being too large, as
    // text.
    const bool isNumber = !request.valueIsText && ParseInt(request.value, number);
    if (request.key == garage::Utilities::moneyVerifyField) {
        err << "crumple: " << TagName
            << " is not set by hand; 'crumple prefs set money N' writes it with the coins\n";
        return 2;
    }
    if (request.key == garage::SavedMoney::MoneyKey) {
        // The game never pays a wallet below zero; a negative count typed here is a slip.
        if (!isNumber || number < 0) {
            err << "crumple: money is a whole number of coins from 0 to 2147483647, not "
                << Quoted(request.value) << '\n';
            return 2;
        }
        // Through the wallet's own save: a count without its tag would be reset to 0.
        garage::SavedMoney::Save(store, number);
    } else if (isNumber) {
        store.SetInt(request.key, number);
    } else {
        store.SetString(request.key, request.value);
    }
    return 0;
}

}  // namespace

int RunPrefsCommand(const PrefsRequest& request, const std::filesystem::path& dataFolder,
                    std::ostream& out, std::ostream& err) {
    auto file = platform::PrefsFileIn(dataFolder);
    // Answered before the store is opened, so the path can be shown without reading the file.
    if (request.action == PrefsRequest::Action::Path) {
        out << platform::Printable(file.string()) << '\n';
        return 0;
    }
    auto store = platform::PrefsStore::Open(file, err);
    garage::SavedMoney::HideTagKey(*store);
    switch (request.action) {
        case PrefsRequest::Action::List:
            return List(*store, out);
        case PrefsRequest::Action::Get:
            return Get(*store, request.key, out, err);
        case PrefsRequest::Action::Set:
            return Set(*store, request, err);
        case PrefsRequest::Action::Path:
            // Already answered above; the case keeps the switch covering the whole enum.
            break;
    }
    return 0;
}

}  // namespace crumple::cli
