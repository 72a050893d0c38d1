#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace crumple::shell {

/// Where a scene keeps its options screen: the garage and the pause menu open it with Open. The
/// screen itself is one template for every scene, built under this object hidden; it hides itself
/// again with its back control or Escape.
class OptionsMenu : public platform::Component {
public:
    platform::TemplateRef screen;  ///< "templates/ui/Options"

    /// Shows the screen with the settings as they are now (UI).
    void Open();
    bool IsOpen() const;

    void OnCreate() override;

    static void DescribeFields(platform::FieldList<OptionsMenu>& fields);
    static void DescribeOperations(platform::OperationList<OptionsMenu>& operations);

private:
    platform::Ref<platform::SceneObject> built_;
};

}  // namespace crumple::shell
