/*
 * Checks how a button's onClick, written as data, is tied to an operation of a component and
 * called on a click. Two helpers put together the JSON: one writes a binding, the other places it
 * in a small canvas with a Probe that records its calls. Loading looks up the target, component,
 * operation and argument, so mistakes appear there as data errors, and a click afterwards only
 * makes the call.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/scene/DataError.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"

namespace crumple::testing {
namespace {

using platform::Button;

// The binding is pasted in as raw JSON, so it can be any value, even one that is not an object.
// The button is the third child, and the error paths checked below count on that index, 2.
std::string ButtonWith(const std::string& binding) {
    return R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Probe", "components": [{"type": "Probe"}]},
        {"name": "Panel"},
        {"name": "Btn", "components": [{"type": "Button", "onClick": )" +
           binding + "}]}]}";
}

// The argument is raw JSON as well: "4" becomes a number, while a text needs quotes of its own.
// Without one the key is left out altogether, which is not the same as passing an empty text.
std::string To(const char* op, const char* arg = nullptr) {
    std::string s =
        R"({"target": "Hud/Probe", "component": "Probe", "operation": ")" + std::string(op) + "\"";
    if (arg)
        s += std::string(", \"argument\": ") + arg;
    return s + "}";
}

TEST(BindingTest, AClickCallsTheBoundOperationWithItsArgument) {
    struct Case {
        std::string binding;
        std::string call;
    };
    const Case cases[] = {
        {To("Ping"), "Ping"},
        {To("SetCount", "4"), "SetCount 4"},
        {To("SetLevel", "0.5"), "SetLevel 0.500000"},
        {To("SetLevel", "2"), "SetLevel 2.000000"},  // a whole number is a number too
        {To("SetFlag", "false"), "SetFlag false"},
        {To("SetName", "\"Garage\""), "SetName Garage"},
        {To("SetTarget", "\"Hud/Panel\""), "SetTarget Panel"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so the recorded calls hold this click alone. Comparing the
        // whole list also catches a call made twice.
        UiFixture ui;
        ui.Load(ButtonWith(c.binding));
        ui.Get<Button>("Hud/Btn").Click();
        EXPECT_EQ(ui.Get<Probe>("Hud/Probe").calls, std::vector<std::string>{c.call}) << c.binding;
    }
}

TEST(BindingTest, PlatformComponentsOfferOperationsToo) {
    UiFixture ui;
    // The menu is inactive, and the operation must reach its Animator all the same: a button can
    // thus play something on a panel not yet showing.
    ui.Load(R"({"name": "Hud", "children": [
        {"name": "Menu", "active": false, "components": [{"type": "Animator"}]},
        {"name": "Btn", "components": [{"type": "Button",
            "onClick": {"target": "Hud/Menu", "component": "Animator", "operation": "Play",
                        "argument": "Show"}}]}]})");
    ui.Get<Button>("Hud/Btn").Click();
    EXPECT_EQ(ui.Get<platform::Animator>("Hud/Menu").currentState, "Show");
}

TEST(BindingTest, AClickWhoseTargetWasDestroyedCallsNothingNotEvenItsNamesake) {
    UiFixture ui;
    platform::Scene& scene = ui.Load(ButtonWith(To("Ping")));
    // Destroyed at once, not at the end of a frame, so the path is free for the namesake.
    scene.DestroyImmediate(*scene.Find("Hud/Probe"));
    // Another object under the same path is not the one the control was bound to.
    auto& namesake =
        scene.CreateObject("Probe", &scene.Find("Hud")->GetTransform()).AddComponent<Probe>();
    // Makes sure the path now leads to the new object; otherwise its empty list of calls would
    // prove nothing.
    ASSERT_EQ(scene.Find("Hud/Probe"), &namesake.Object());
    auto& button = ui.Get<Button>("Hud/Btn");
    button.Click();
    EXPECT_TRUE(namesake.calls.empty());
    // The link to the object is gone, though the binding still counts as bound.
    EXPECT_EQ(button.onClick.target.Get(), nullptr);
    EXPECT_TRUE(button.onClick.IsBound()) << "the binding itself stays as the data wrote it";
}

TEST(BindingTest, BrokenBindingsAreDataErrorsNamingTheFileFieldAndReason) {
    struct Case {
        std::string binding;
        std::string path;  // below the binding
        std::string reason;
    };
    // Only the inner fields, without braces, so that a case can add its own before closing the
    // object.
    const std::string probe = R"("target": "Hud/Probe", "component": "Probe")";
    const Case cases[] = {
        {"{" + probe + R"(, "operation": "Explode"})", "/operation", "no operation 'Explode'"},
        {To("SetCount", "\"four\""), "/argument", "takes a whole number"},
        {To("SetCount", "2.5"), "/argument", "takes a whole number"},
        {To("SetCount"), "/argument", "takes a whole number"},
        {To("SetFlag", "1"), "/argument", "takes true or false"},
        {To("SetLevel", "\"fast\""), "/argument", "takes a number"},
        {To("SetName", "3"), "/argument", "takes a text"},
        {To("Ping", "3"), "/argument", "takes no argument"},
        {To("SetTarget", "\"Hud/Nowhere\""), "/argument", "no object at path"},
        {R"({"target": "Hud/Gone", "component": "Probe", "operation": "Ping"})", "/target",
         "no object at path"},
        {R"({"target": "Hud/Panel", "component": "Probe", "operation": "Ping"})", "/component",
         "has no Probe"},
        {R"({"target": "Hud/Probe", "component": "Wallet", "operation": "Ping"})", "/component",
         "unknown component type"},
        {R"({"target": "Hud/Probe", "component": "Probe"})", "/operation", "needs a \"operation\""},
        {"{" + probe + R"(, "operation": "Ping", "args": 1})", "/args", "unknown binding field"},
        {"\"Ping\"", "", "expected a binding"},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        try {
            ui.Load(ButtonWith(c.binding));
            // Reached only if the broken binding loaded without an error, which must not pass
            // unnoticed.
            ADD_FAILURE() << c.binding << " loaded";
        } catch (const platform::DataError& e) {
            // The case gives just the end of the path: "/argument" points at the argument inside
            // onClick, and an empty one at the binding as a whole.
            EXPECT_EQ(e.JsonPath(), "/objects/0/children/2/components/0/onClick" + c.path)
                << c.binding;
            // Looks for a part of the reason, so the rest of the message may be worded
            // differently.
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(e.File().find("Ui.json"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace crumple::testing
