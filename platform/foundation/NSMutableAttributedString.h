#pragma once

// An attributed string that can be edited in place. Every range is clipped to the text first, so
// a range that runs past the end edits what lies inside it and nothing fails.

#include <functional>

#include "platform/foundation/NSAttributedString.h"

class PLATFORM_API NSMutableAttributedString : public NSAttributedString {
    OBJC_CLASS(NSMutableAttributedString, NSAttributedString)
public:
    NSMutableAttributedString() = default;
    explicit NSMutableAttributedString(NSString string, const NSAttributeDictionary& attributes = {})
        : NSAttributedString(std::move(string), attributes) {}

    // Sets one attribute over range; a nil value removes it.
    void addAttribute(const NSAttributedStringKey& name, NSObject* value, NSRange range);
    // Sets each attribute of the dictionary over range, keeping the others.
    void addAttributes(const NSAttributeDictionary& attributes, NSRange range);
    // Replaces all attributes over range with the dictionary.
    void setAttributes(const NSAttributeDictionary& attributes, NSRange range);
    void removeAttribute(const NSAttributedStringKey& name, NSRange range);

    // The new text takes the attributes of the first replaced unit; when nothing is replaced, of
    // the unit before range, or at the start of the text of the unit after it.
    void replaceCharactersInRange(NSRange range, const NSString& string);
    // The new text keeps its own attributes; nil replaces with nothing.
    void replaceCharactersInRange(NSRange range, const NSAttributedString* string);
    void setAttributedString(const NSAttributedString* string);
    void appendAttributedString(const NSAttributedString* string);
    void deleteCharactersInRange(NSRange range);

    // An immutable copy of the current contents.
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    // Ensures a run starts at index (0…length) and answers that run's position (the run count
    // for the end of the text).
    std::size_t splitAt(NSUInteger index);
    // Merges identical neighbours among the runs first…last (inclusive, clamped).
    void mergeRuns(std::size_t first, std::size_t last);
    void editAttributes(NSRange range, const std::function<void(NSAttributeDictionary&)>& edit);
    // Replaces range with text whose runs (numbered from 0) are given.
    void replace(NSRange range, const NSString& text, std::vector<Run> runs);
};
