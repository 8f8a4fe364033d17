#include "platform/foundation/BinaryPropertyListNesting.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/BinaryPropertyListLayout.h"
#include "platform/foundation/PropertyListDepth.h"

namespace {

// A container's references: where they begin and how many there are.
struct References {
    std::uint64_t at = 0;
    std::uint64_t count = 0;
};

// The references of the object, when it is an array, a set or a dictionary (keys, then values)
// whose references lie inside the list.
std::optional<References> referencesOf(const BinaryPropertyListLayout& list, std::uint64_t object) {
    auto at = list.offsetOf(object);
    auto marker = at ? list.integer(*at, 1) : std::nullopt;
    if (!marker) return std::nullopt;
    const std::uint64_t kind = *marker & 0xF0;
    if (kind != 0xA0 && kind != 0xB0 && kind != 0xC0 && kind != 0xD0) return std::nullopt;
    References references;
    auto elements = list.count(*at, references.at);
    const std::uint64_t perElement = (kind == 0xD0 ? 2 : 1) * list.referenceSize();
    if (!elements || references.at > list.length() || *elements > (list.length() - references.at) / perElement) {
        return std::nullopt;
    }
    references.count = *elements * (kind == 0xD0 ? 2 : 1);
    return references;
}

// What is known of an object while the containers are walked.
enum Mark : std::uint16_t { unseen = 0, onPath = 1 };
// A finished object's mark: its depth (0 for anything but a container) above the two marks.
constexpr std::uint16_t finished(int depth) { return static_cast<std::uint16_t>(depth + 2); }
constexpr int depthOf(std::uint16_t mark) { return mark - 2; }

// A container on the path from the top object down, with the next reference to follow.
struct Step {
    std::uint64_t object;
    References references;
    std::uint64_t next = 0;
    int deepestChild = 0;
};

}  // namespace

std::optional<std::string> binaryPropertyListNestingProblem(const std::uint8_t* bytes, std::size_t length) {
    const std::optional<BinaryPropertyListLayout> list = BinaryPropertyListLayout::of(bytes, length);
    if (!list || list->topObject() >= list->objectCount()) return std::nullopt;
    const auto top = referencesOf(*list, list->topObject());
    if (!top) return std::nullopt;

    // Depth first, with the path in a vector rather than on the stack; each container's depth is
    // kept once known, so objects that many containers share are walked once.
    std::vector<std::uint16_t> marks(list->objectCount(), unseen);
    std::vector<Step> path{{list->topObject(), *top}};
    marks[list->topObject()] = onPath;
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.references.count) {
            const int depth = step.deepestChild + 1;
            marks[step.object] = finished(depth);
            path.pop_back();
            if (!path.empty()) path.back().deepestChild = std::max(path.back().deepestChild, depth);
            continue;
        }
        const auto child = list->reference(step.references.at + step.next++ * list->referenceSize());
        if (!child || *child >= list->objectCount()) continue;
        const std::uint16_t mark = marks[*child];
        if (mark == onPath) return "malformed binary property list (an array or dictionary holds itself)";
        if (mark != unseen) {
            step.deepestChild = std::max(step.deepestChild, depthOf(mark));
            continue;
        }
        const auto references = referencesOf(*list, *child);
        if (!references) {
            marks[*child] = finished(0);
            continue;
        }
        if (path.size() == kPropertyListMaximumDepth) return propertyListTooDeepReason();
        marks[*child] = onPath;
        path.push_back({*child, *references});
    }
    return std::nullopt;
}
