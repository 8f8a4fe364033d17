/*
 * Edits the text and its attribute runs in place. Each edit first clips its range, then splitAt
 * cuts runs so that run boundaries fall exactly on the range's ends. The edit then changes, or
 * erases and replaces, the runs between those two positions. mergeRuns afterwards joins neighbours
 * whose attributes became identical, so no two adjacent runs end up with the same attributes. Text
 * replacement also shifts every later run by the change in length.
 */
#include "platform/foundation/NSMutableAttributedString.h"

OBJC_CLASS_IMPLEMENTATION(NSMutableAttributedString);

// Runs are contiguous and sorted, and runIndexAt finds the run holding index. Example: one run
// covering 0–10, split at 4, becomes runs 0–4 and 4–10, and position 1 is returned. An index at or
// past the end returns runs_.size(), the one-past-last position.
std::size_t NSMutableAttributedString::splitAt(NSUInteger index) {
    if (index >= length()) return runs_.size();
    std::size_t run = runIndexAt(index);
    if (runs_[run].location == index) return run;
    Run tail{index, NSMaxRange(runRange(run)) - index, runs_[run].attributes};
    runs_[run].length = index - runs_[run].location;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, std::move(tail));
    return run + 1;
}

// last is clamped to the final run. Each merge removes a run, so last drops by one and i stays put
// to compare the grown run with its new right neighbour.
void NSMutableAttributedString::mergeRuns(std::size_t first, std::size_t last) {
    if (runs_.empty()) return;
    last = std::min(last, runs_.size() - 1);
    for (std::size_t i = first; i < last;) {
        if (identical(runs_[i].attributes, runs_[i + 1].attributes)) {
            runs_[i].length += runs_[i + 1].length;
            runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            --last;
        } else {
            ++i;
        }
    }
}

void NSMutableAttributedString::editAttributes(NSRange range,
                                               const std::function<void(NSAttributeDictionary&)>& edit) {
    range = clipped(range);
    if (range.length == 0) return;
    std::size_t first = splitAt(range.location);
    // The end is split after the start: splitting at the start can insert a run, which would shift
    // an end index computed earlier.
    std::size_t end = splitAt(NSMaxRange(range));
    for (std::size_t i = first; i < end; ++i) edit(runs_[i].attributes);
    // The edited runs may now match each other or the runs on either side.
    mergeRuns(first == 0 ? 0 : first - 1, end);
}

void NSMutableAttributedString::addAttribute(const NSAttributedStringKey& name, NSObject* value, NSRange range) {
    // A nil value removes the attribute instead, so no run ever stores nil for a name.
    if (!value) {
        removeAttribute(name, range);
        return;
    }
    editAttributes(range, [&](NSAttributeDictionary& attributes) { attributes[name] = value; });
}

void NSMutableAttributedString::addAttributes(const NSAttributeDictionary& added, NSRange range) {
    editAttributes(range, [&](NSAttributeDictionary& attributes) {
        for (const auto& [name, value] : added) {
            if (value) {
                attributes[name] = value;
            } else {
                attributes.erase(name);
            }
        }
    });
}

void NSMutableAttributedString::setAttributes(const NSAttributeDictionary& attributes, NSRange range) {
    NSAttributeDictionary stored = withoutNil(attributes);
    editAttributes(range, [&](NSAttributeDictionary& current) { current = stored; });
}

void NSMutableAttributedString::removeAttribute(const NSAttributedStringKey& name, NSRange range) {
    editAttributes(range, [&](NSAttributeDictionary& attributes) { attributes.erase(name); });
}

// Splits at both ends, erases the runs inside, and inserts the new runs moved to range.location.
// Every run after them shifts by text.length() minus range.length. Example: replacing 2–5 (3
// units) with "ab" moves a run that began at 5 to 4.
void NSMutableAttributedString::replace(NSRange range, const NSString& text, std::vector<Run> runs) {
    range = clipped(range);
    std::size_t first = splitAt(range.location);
    std::size_t end = splitAt(NSMaxRange(range));
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(end));
    for (Run& run : runs) run.location += range.location;
    std::size_t inserted = runs.size();
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(runs.begin()),
                 std::make_move_iterator(runs.end()));
    for (std::size_t i = first + inserted; i < runs_.size(); ++i) {
        runs_[i].location = runs_[i].location + text.length() - range.length;
    }
    string_ = string_.substringToIndex(range.location) + text + string_.substringFromIndex(NSMaxRange(range));
    // Merging covers the run before the inserted ones through the first run after them, at index
    // first + inserted.
    mergeRuns(first == 0 ? 0 : first - 1, first + inserted);
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const NSString& string) {
    range = clipped(range);
    // With a non-empty range, the first replaced unit gives the attributes. For an insertion at 5,
    // unit 4 gives them, and an insertion at 0 reads unit 0.
    NSUInteger source = range.length > 0 || range.location == 0 ? range.location : range.location - 1;
    std::vector<Run> runs;
    // Empty replacement text adds no run, so replace only deletes.
    if (!string.isEmpty()) runs.push_back({0, string.length(), attributesAtIndex(source, nullptr)});
    replace(range, string, std::move(runs));
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const NSAttributedString* string) {
    if (!string) {
        replace(range, NSString(), {});
        return;
    }
    // Copies first: the string may be this one.
    NSString text = string->string_;
    replace(range, text, string->runs_);
}

void NSMutableAttributedString::setAttributedString(const NSAttributedString* string) {
    replaceCharactersInRange(NSMakeRange(0, length()), string);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString* string) {
    replaceCharactersInRange(NSMakeRange(length(), 0), string);
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) { replace(range, NSString(), {}); }

Ref<NSObject> NSMutableAttributedString::copyImpl() {
    // The copy is a plain NSAttributedString with its own copies of the text and run vector, so
    // later edits here do not reach it.
    auto copy = make<NSAttributedString>();
    copy->string_ = string_;
    copy->runs_ = runs_;
    return copy;
}
