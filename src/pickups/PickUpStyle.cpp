/*
 * Loads pickup styles from settings files, checks them in full and shares each one by name. A
 * scene field goes through the codec to PickUpStyle::Load and on to the cache held by the asset
 * library, which reads the file only on a miss. Problems travel as DataError, and each layer adds
 * where it was found, so a bad visual is reported with its place in the style and then with the
 * scene field that named the style.
 */
#include "pickups/PickUpStyle.h"

#include <map>
#include <string>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Json.h"

namespace crumple::pickups {

namespace {

/// The styles loaded so far, kept with the asset library so that every pickup shares one.
class StyleCache {
public:
    explicit StyleCache(platform::AssetLibrary& assets) : assets_(assets) {}

    PickUpStyleRef Get(std::string_view name) {
        if (auto it = styles_.find(name); it != styles_.end())
            return it->second;
        // Read throws on a bad file before anything is stored, so a failed style is not cached and
        // the next request reads it again.
        PickUpStyleRef style = Read(name);
        styles_.emplace(std::string(name), style);
        return style;
    }

private:
    PickUpStyleRef Read(std::string_view name) {
        nlohmann::json doc = assets_.LoadSettings(name);
        std::string file = "settings/" + std::string(name) + ".json";
        // Throws every time, so the code after each check can rely on what was checked.
        auto fail = [&](const std::string& path, const std::string& reason) {
            throw platform::DataError(file, path, reason);
        };
        if (!doc.is_object())
            fail("", "expected an object with boosterTemplates, scaleRatio and position");
        // Filled in while mutable, then handed out as a pointer to const, so no holder can change
        // the look that the others share.
        auto style = std::make_shared<PickUpStyle>();
        // A missing key yields null, which the array test below rejects along with wrong types.
        const nlohmann::json& visuals = doc.value("boosterTemplates", nlohmann::json());
        // The count must match exactly because the style's operator[] indexes by kind without a
        // bounds check. Order matters too: entry 3 is the visual for Armor.
        if (!visuals.is_array() || visuals.size() != PickUpTypeCount)
            fail("/boosterTemplates",
                 "expected 6 template names, one per kind from Nitro to StunBeam");
        for (std::size_t i = 0; i < visuals.size(); ++i) {
            std::string at = "/boosterTemplates/" + std::to_string(i);
            if (!visuals[i].is_string())
                fail(at, "expected a template name");
            try {
                style->boosterTemplates[i] = {visuals[i].get<std::string>(),
                                              assets_.LoadTemplate(visuals[i].get<std::string>())};
            } catch (const platform::DataError& e) {
                // Reported again under this style's file and array entry, since the inner error
                // alone would not say which style asked for the template.
                fail(at, std::string("the visual cannot be used: ") + e.what());
            }
        }
        // Scales may not be negative, while heights may go down to -1000.
        style->scaleRatio = ReadPair(doc, "scaleRatio", fail, 0);
        style->position = ReadPair(doc, "position", fail, -1000);
        return style;
    }

    template <class Fail>
    static platform::Vec2 ReadPair(const nlohmann::json& doc, const char* key, Fail& fail,
                                   double min) {
        const nlohmann::json& v = doc.value(key, nlohmann::json());
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(std::string("/") + key, "expected two numbers [near, far]");
        // Both ends are allowed: for scaleRatio, [0, 1000] passes and [-0.5, 1] fails.
        if (v[0].get<double>() < min || v[1].get<double>() < min || v[0].get<double>() > 1000 ||
            v[1].get<double>() > 1000)
            fail(std::string("/") + key,
                 "expected numbers from " + std::to_string(static_cast<int>(min)) + " to 1000");
        return {v[0].get<float>(), v[1].get<float>()};
    }

    platform::AssetLibrary& assets_;
    // The transparent comparator lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, PickUpStyleRef, std::less<>> styles_;
};

}  // namespace

PickUpStyleRef PickUpStyle::Load(platform::AssetLibrary& assets, std::string_view name) {
    return assets.Extension<StyleCache>().Get(name);
}

}  // namespace crumple::pickups

namespace crumple::platform {

void FieldCodec<pickups::PickUpStyleRef>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (v.is_null())
        return;
    if (!v.is_string())
        ctx.Fail("expected the name of a pickup style, or null");
    try {
        // The result is dropped on purpose: loading is the check, and it leaves the style cached
        // for Apply.
        pickups::PickUpStyle::Load(ctx.Assets(), v.get<std::string>());
    } catch (const DataError& e) {
        ctx.Fail("pickup style '" + v.get<std::string>() + "' cannot be used: " + e.what());
    }
}

void FieldCodec<pickups::PickUpStyleRef>::Apply(const nlohmann::json& v,
                                                pickups::PickUpStyleRef& out,
                                                const ApplyContext& ctx) {
    // Null leaves the field without a style, which users such as the spawner have to test for.
    out = v.is_null() ? nullptr : pickups::PickUpStyle::Load(ctx.Assets(), v.get<std::string>());
}

}  // namespace crumple::platform
