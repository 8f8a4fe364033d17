/*
 * Maps an element's accessibility role to an ATK role by a linear search of a fixed table, and
 * builds the element's ATK state list from its role and its enabled, focused, action and value
 * answers.
 */
#include "platform/accessibility/AtkRoleMapping.h"

#include <utility>

#include "platform/ui/NSAccessibility.h"

AtkRole atkRoleOfAccessibilityRole(const NSString& role) {
    static const std::pair<const NSString*, AtkRole> roles[] = {
        {&NSAccessibilityWindowRole, ATK_ROLE_FRAME},
        {&NSAccessibilitySheetRole, ATK_ROLE_ALERT},
        {&NSAccessibilityButtonRole, ATK_ROLE_PUSH_BUTTON},
        {&NSAccessibilityCheckBoxRole, ATK_ROLE_CHECK_BOX},
        {&NSAccessibilityStaticTextRole, ATK_ROLE_LABEL},
        {&NSAccessibilityLinkRole, ATK_ROLE_LINK},
        {&NSAccessibilityImageRole, ATK_ROLE_IMAGE},
        {&NSAccessibilityProgressIndicatorRole, ATK_ROLE_PROGRESS_BAR},
        {&NSAccessibilityGroupRole, ATK_ROLE_PANEL},
    };
    for (const auto& [name, atkRole] : roles) {
        if (name->isEqualToString(role)) return atkRole;
    }
    // A role absent from the table, or an empty one, ends here.
    return ATK_ROLE_UNKNOWN;
}

std::vector<AtkStateType> atkStatesOfElement(NSObject* element) {
    // Every element starts as visible and showing, whatever else it answers.
    std::vector<AtkStateType> states{ATK_STATE_VISIBLE, ATK_STATE_SHOWING};
    const NSString role = NSAccessibilityRoleOf(element);
    // A window and a sheet count alike, so both report focus as ATK_STATE_ACTIVE instead of
    // ATK_STATE_FOCUSED.
    const bool window = role.isEqualToString(NSAccessibilityWindowRole) || role.isEqualToString(NSAccessibilitySheetRole);
    // Focusability rests only on a non-empty action name, not on the role.
    const bool actionable = !NSAccessibilityActionNameOf(element).isEmpty();
    if (NSAccessibilityIsEnabled(element)) {
        states.push_back(ATK_STATE_ENABLED);
        states.push_back(ATK_STATE_SENSITIVE);
    }
    if (actionable) states.push_back(ATK_STATE_FOCUSABLE);
    if (NSAccessibilityIsFocused(element)) states.push_back(window ? ATK_STATE_ACTIVE : ATK_STATE_FOCUSED);
    if (role.isEqualToString(NSAccessibilityCheckBoxRole)) {
        states.push_back(ATK_STATE_CHECKABLE);
        // Any value other than 0 checks the box, so 2 reads as checked just as 1 does.
        if (NSAccessibilityValueOf(element) != 0) states.push_back(ATK_STATE_CHECKED);
    }
    if (role.isEqualToString(NSAccessibilitySheetRole)) states.push_back(ATK_STATE_MODAL);
    if (role.isEqualToString(NSAccessibilityStaticTextRole)) states.push_back(ATK_STATE_MULTI_LINE);
    return states;
}
