#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "pickups/PickUpType.h"
#include "platform/core/Vec2.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodecFwd.h"
#include "platform/scene/JsonFwd.h"
#include "platform/scene/Template.h"

namespace crumple::platform {
class AssetLibrary;
}

namespace crumple::pickups {

/// The look shared by every spawned pickup, kept as a data file under pickups/: one visual per
/// kind, and the scale and world height of a visual near to and far from the camera.
class PickUpStyle {
public:
    std::array<platform::TemplateRef, PickUpTypeCount> boosterTemplates;  ///< by kind
    platform::Vec2 scaleRatio{1, 1};  ///< uniform scale at the near distance, at the far one
    platform::Vec2 position{1, 1};    ///< world height (m) at the near distance, at the far one

    const platform::TemplateRef& operator[](PickUpType type) const {
        return boosterTemplates[static_cast<std::size_t>(type)];
    }
    platform::Vec2 ScaleRatio() const { return scaleRatio; }
    platform::Vec2 Position() const { return position; }

    /// The style file `name` ("pickups/BoosterStyle"), checked and kept after the first load;
    /// throws DataError naming the file, the JSON path and what is wrong.
    static std::shared_ptr<const PickUpStyle> Load(platform::AssetLibrary& assets,
                                                   std::string_view name);
};

using PickUpStyleRef = std::shared_ptr<const PickUpStyle>;

}  // namespace crumple::pickups

namespace crumple::platform {

/// A style is named by its asset name in scene files.
template <>
struct FieldCodec<pickups::PickUpStyleRef> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, pickups::PickUpStyleRef& out,
                      const ApplyContext& ctx);
};

}  // namespace crumple::platform
