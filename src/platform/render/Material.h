#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/render/Texture.h"

namespace crumple::platform {

/// How a surface is drawn. Colour properties are named, so that data (a paint component's
/// `colorName`) can say which one it sets; "_Color" is the base colour every shader multiplies
/// in, and the base colour's alpha is the opacity of transparent materials.
class Material {
public:
    static constexpr const char* BaseColor = "_Color";

    enum class Blend { Opaque, Transparent, Additive };

    std::string name;
    TexturePtr texture;         ///< the base texture, or none
    Vec2 textureOffset;         ///< added to the mesh's texture coordinates (u, v), to scroll it
    bool vertexColors = false;  ///< multiply the mesh's vertex colours in
    bool paintable = false;     ///< the car paint goes here (a marker for tools and data)
    bool unlit = false;         ///< ignore the light (sky, lamps, effects)
    Blend blend = Blend::Opaque;

    Material() { colors_[BaseColor] = Color::White(); }

    Color GetColor(const std::string& property = BaseColor) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? Color::White() : it->second;
    }
    void SetColor(const std::string& property, Color color) { colors_[property] = color; }
    void SetColor(Color color) { colors_[BaseColor] = color; }
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
    bool IsTransparent() const { return blend != Blend::Opaque; }

private:
    std::map<std::string, Color> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace crumple::platform
