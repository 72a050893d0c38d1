#pragma once

#include <optional>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

class SceneObject;
class Transform;

/// The direction a stack's children follow one another: downwards or rightwards.
enum class StackAxis { Vertical, Horizontal };

/// A panel or row whose children stand one after another along `axis`, each at the place its
/// own anchors give it. A child this platform leaves out (a DesktopOnly control in the browser)
/// takes its room with it: its size and the gap before it (after it, for the first child). The
/// children beyond move back by that much and the panel shrinks by as much about its pivot, so a
/// centred panel stays centred and a row pinned by its right end keeps that end.
///
/// Room closes only where nothing else stands beside it, as a second column would. A child that
/// the game hides while it plays keeps its room: the controls around it stay under the player's
/// finger.
class StackLayout : public Component {
public:
    StackAxis axis = StackAxis::Vertical;

    /// The panel's rectangle `open` (as its anchors place it) once the room of its left-out
    /// children is closed, on a canvas of `canvas` (reference pixels); `pivot` is the panel's.
    /// It is `open` itself when none is left out.
    Rect Close(const Rect& open, Vec2 pivot, const Rect& canvas);
    /// Where `child` is placed from after the last Close: the closed panel for a child that
    /// stretches along the axis, else the open one moved as far as the child moves.
    Rect ChildArea(const SceneObject& child) const;

    static void DescribeFields(FieldList<StackLayout>& fields);

private:
    struct Band {
        float begin, end;  ///< (reference pixels) along the axis, in the open panel
    };
    /// The room `left` (a child left out) frees: none where another child stands beside it.
    std::optional<Band> FreedBy(const Transform& left) const;
    void AddBand(Band band);

    std::vector<Band> bands_;  ///< the closed room of the last Close, without overlaps
    Rect open_, closed_, canvas_;
    float pivot_ = 0;   ///< the panel's pivot along the axis
    float shrink_ = 0;  ///< (reference pixels) the bands' total
};

template <>
struct FieldCodec<StackAxis> {
    static constexpr const char* Names[] = {"Vertical", "Horizontal"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<StackAxis, 2>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, StackAxis& out, const ApplyContext&) {
        NamedEnumCodec<StackAxis, 2>::Apply(v, out, Names);
    }
};

}  // namespace crumple::platform
