#pragma once

// Text with attributes: each UTF-16 unit of the string carries a dictionary from attribute name to
// value object. Values are kept as the very objects that were set, so callers may compare them by
// identity (a label tells "still my colour" from "an equal colour someone else set").
//
// Storage is a list of runs, each a stretch of the text with one dictionary; neighbouring runs
// whose dictionaries hold the same names with the same objects are merged, so a label's text
// with a few coloured ranges stays a handful of runs however often it is restyled.
//
// Out-of-range arguments never fail: an index at or past the end reads no attributes and the
// range {NSNotFound, 0}; ranges that run past the end are clipped to the text.

#include <functional>
#include <map>
#include <vector>

#include "platform/foundation/NSString.h"

using NSAttributedStringKey = NSString;
// An attribute dictionary never holds nil: setting nil removes the name.
using NSAttributeDictionary = std::map<NSAttributedStringKey, Ref<NSObject>>;

inline const NSAttributedStringKey NSFontAttributeName{"NSFont"};
inline const NSAttributedStringKey NSForegroundColorAttributeName{"NSColor"};
inline const NSAttributedStringKey NSBackgroundColorAttributeName{"NSBackgroundColor"};
inline const NSAttributedStringKey NSUnderlineStyleAttributeName{"NSUnderline"};
inline const NSAttributedStringKey NSUnderlineColorAttributeName{"NSUnderlineColor"};
inline const NSAttributedStringKey NSParagraphStyleAttributeName{"NSParagraphStyle"};
inline const NSAttributedStringKey NSLinkAttributeName{"NSLink"};
// The text-layout keys. Where a run has both a layout key and the matching key above, layout uses
// the layout key's value.
inline const NSAttributedStringKey kCTFontAttributeName{"CTFont"};
inline const NSAttributedStringKey kCTForegroundColorAttributeName{"CTForegroundColor"};

class NSMutableAttributedString;

class PLATFORM_API NSAttributedString : public NSObject {
    OBJC_CLASS(NSAttributedString, NSObject)
public:
    NSAttributedString() = default;
    explicit NSAttributedString(NSString string, const NSAttributeDictionary& attributes = {});

    const NSString& string() const { return string_; }
    NSUInteger length() const { return string_.length(); }

    // The attributes at index; effectiveRange (optional) receives the whole stretch that has
    // exactly these attributes.
    NSAttributeDictionary attributesAtIndex(NSUInteger index, NSRange* effectiveRange) const;
    // The value of one attribute at index (nil when unset); effectiveRange (optional) receives
    // the longest stretch around index over which the value is the same object.
    Ref<NSObject> attribute(const NSAttributedStringKey& name, NSUInteger index, NSRange* effectiveRange) const;
    // As above, with the stretch limited to rangeLimit (clipped to the text). An index outside
    // rangeLimit still answers its value, with the empty range {index, 0}.
    Ref<NSObject> attribute(const NSAttributedStringKey& name, NSUInteger index, NSRange* longestEffectiveRange,
                            NSRange rangeLimit) const;

    Ref<NSAttributedString> attributedSubstringFromRange(NSRange range) const;
    // Same text, and at every index attributes with the same names and equal (isEqual) values.
    bool isEqualToAttributedString(const NSAttributedString* other) const;

    // Calls block for each longest stretch of range (clipped) over which the attribute's value
    // is the same object, nil stretches included, in order; the block may set *stop to end early.
    using AttributeBlock = std::function<void(NSObject* value, NSRange range, bool* stop)>;
    void enumerateAttribute(const NSAttributedStringKey& name, NSRange range, const AttributeBlock& block) const;

    Ref<NSMutableAttributedString> mutableCopy() const;

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    // The text of each run followed by its attributes: "Terms{NSColor = <…>; }".
    OBJC_OVERRIDE(std::string, description)
    // An immutable string is its own copy.
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    friend class NSMutableAttributedString;

    struct Run {
        NSUInteger location;
        NSUInteger length;
        NSAttributeDictionary attributes;
    };

    NSRange clipped(NSRange range) const;
    // Index of the run holding the unit at index; index must be inside the text.
    std::size_t runIndexAt(NSUInteger index) const;
    NSRange runRange(std::size_t run) const { return {runs_[run].location, runs_[run].length}; }
    NSObject* valueInRun(std::size_t run, const NSAttributedStringKey& name) const;
    // The same names holding the same objects: the test for merging runs.
    static bool identical(const NSAttributeDictionary& a, const NSAttributeDictionary& b);
    static NSAttributeDictionary withoutNil(NSAttributeDictionary attributes);
    // The runs covering range (clipped), cut to it and renumbered from 0.
    std::vector<Run> runsIn(NSRange range) const;

    NSString string_;
    // Cover the text without gaps, in order; never empty runs, never two identical neighbours.
    std::vector<Run> runs_;
};
