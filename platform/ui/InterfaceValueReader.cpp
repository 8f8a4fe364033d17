/*
 * Turns the value elements and geometry attributes of an interface file into typed values, and
 * fails through the document at the element whenever one cannot be read. read dispatches on the
 * element's name: edge insets go into a separate field, and every other kind goes through
 * readValue into an NSKeyValue, which hands colours, fonts and images to their own readers. Every
 * number passes through parse, which trims a single word and accepts only a fully consumed, finite
 * value. required and number give each attribute its error message. Masks accept either a
 * non-negative integer or words from a per-attribute table, OR-ed together.
 */
#include "platform/ui/InterfaceValueReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/foundation/NSBundle.h"
#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSImage.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"

namespace {

// Words separated by white space or commas.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; };
    // Runs of separators are skipped, so leading, trailing and doubled separators give no empty
    // words: " 1,, 2 " gives "1" and "2", and text that is only separators gives none.
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !separator(text[i])) ++i;
        if (i > start) result.push_back(text.substr(start, i - start));
    }
    return result;
}

// Strips the white space around a single word. Text with no word or several words comes back
// unchanged, so parse then refuses it: " 12 " gives "12", while "1 2" stays "1 2" and fails
// because from_chars stops at the space.
std::string_view trimmed(std::string_view text) {
    std::vector<std::string_view> w = words(text);
    return w.size() == 1 ? w.front() : text;
}

template <class T>
std::optional<T> parse(std::string_view text) {
    text = trimmed(text);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value is refused unless from_chars consumed every character: "12px" stops after 12 and
    // gives nullopt.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // Floating-point from_chars accepts text such as "inf" or "nan", so non-finite results are
    // refused here; integers need no such check.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Only these four spellings are accepted, and case matters: "yes" or "True" gives nullopt.
std::optional<bool> parseBoolean(std::string_view text) {
    text = trimmed(text);
    if (text == "YES" || text == "true") return true;
    if (text == "NO" || text == "false") return false;
    return std::nullopt;
}

// Looks a system colour up by name in a fixed table and calls its factory. It gives nullptr for
// any name that is not in the table, and readColor turns that into an error.
Ref<NSColor> namedColor(std::string_view name) {
    static const std::pair<std::string_view, Ref<NSColor> (*)()> colors[] = {
        {"whiteColor", &NSColor::whiteColor},         {"blackColor", &NSColor::blackColor},
        {"clearColor", &NSColor::clearColor},         {"labelColor", &NSColor::labelColor},
        {"secondaryLabelColor", &NSColor::secondaryLabelColor}, {"systemRedColor", &NSColor::systemRedColor},
    };
    for (const auto& [known, factory] : colors) {
        if (known == name) return factory();
    }
    return nullptr;
}

}  // namespace

InterfaceValue InterfaceValueReader::read(pugi::xml_node element) const {
    InterfaceValue value;
    value.key = element.attribute("key").value();
    // edgeInsets is caught here, before readValue, because readValue reads any kind it does not
    // name as a rectangle. The key is the key attribute's text, which is empty when the attribute
    // is absent.
    if (std::string_view(element.name()) == "edgeInsets") {
        value.insets = readInsets(element);
    } else {
        value.value = readValue(element);
    }
    return value;
}

NSKeyValue InterfaceValueReader::readValue(pugi::xml_node element) const {
    const std::string_view kind = element.name();
    // nil yields an empty NSKeyValue.
    if (kind == "nil") return {};
    if (kind == "number") {
        const char* text = required(element, "value");
        // Integers are tried first, so "3" becomes an NSInteger, while "3.5" or "1e3" fails the
        // integer parse and becomes a double (1000 for "1e3").
        if (auto integer = parse<long long>(text)) return static_cast<NSInteger>(*integer);
        if (auto real = parse<double>(text)) return *real;
        document_.fail(element, std::string("bad value: \"") + text + "\" is no number");
    }
    if (kind == "boolean") {
        const char* text = required(element, "value");
        if (auto b = parseBoolean(text)) return *b;
        document_.fail(element, std::string("bad value: \"") + text + "\" is no Boolean (YES, NO, true or false)");
    }
    if (kind == "string") return NSString(required(element, "value"));
    if (kind == "localizedString") {
        const char* key = required(element, "value");
        // An empty key is refused. The table attribute's text, which is empty when the attribute
        // is absent, is passed with the key to the main bundle, and the bundle's answer is the
        // value.
        if (!*key) document_.fail(element, "bad value: a localized string needs the key of its text");
        return NSBundle::mainBundle()->localizedStringForKey(key, NSString(), element.attribute("table").value());
    }
    if (kind == "color") return readColor(element);
    if (kind == "font") return readFont(element);
    if (kind == "image") return readImage(element);
    if (kind == "point") return CGPoint{number(element, "x"), number(element, "y")};
    if (kind == "size") return CGSize{number(element, "width"), number(element, "height")};
    // Every kind not matched above, <rect> included, is read as a rectangle from x, y, width and
    // height, and all four attributes must be present.
    return CGRect{{number(element, "x"), number(element, "y")}, {number(element, "width"), number(element, "height")}};
}

Ref<NSObject> InterfaceValueReader::readColor(pugi::xml_node element) const {
    // A name attribute takes precedence over every other attribute. A known system colour is
    // returned, and an unknown name fails.
    if (pugi::xml_attribute name = element.attribute("name")) {
        if (Ref<NSColor> color = namedColor(name.value())) return color;
        document_.fail(element, std::string("bad value: no system colour named \"") + name.value() + "\"");
    }
    // Components are divided by scale, so the file may give 0…1 with the default scale or 0…255
    // with scale="255": red="128" scale="255" gives about 0.502. Alpha is not scaled.
    const double scale = optionalNumber(element, "scale").value_or(1);
    const double alpha = optionalNumber(element, "alpha").value_or(1);
    // A scale of 0 or less is refused before any component is divided by it.
    if (scale <= 0) document_.fail(element, "bad value: the scale of a colour is positive (1 or 255)");
    auto component = [&](const char* name) {
        const double v = number(element, name) / scale;
        if (v < 0 || v > 1) {
            // The message quotes the scale attribute as written, or 1 when it is absent, so the
            // range matches the file's own numbers.
            document_.fail(element, std::string("bad value: the ") + name + " component lies outside 0…" +
                                        element.attribute("scale").as_string("1"));
        }
        return v;
    };
    if (alpha < 0 || alpha > 1) document_.fail(element, "bad value: alpha lies outside 0…1");
    // A white attribute makes a grey colour, and any red, green or blue is then ignored. Otherwise
    // all three components are required.
    if (element.attribute("white")) return NSColor::colorWithWhite(component("white"), alpha);
    return NSColor::colorWithSRGBRed(component("red"), component("green"), component("blue"), alpha);
}

// The size must be a positive number. With a name attribute, fontWithNameOrSystem is asked for
// that name; without one, the system font of that size is used.
Ref<NSObject> InterfaceValueReader::readFont(pugi::xml_node element) const {
    const double size = number(element, "size");
    if (size <= 0) document_.fail(element, "bad value: a font size is positive");
    pugi::xml_attribute name = element.attribute("name");
    return name ? NSFont::fontWithNameOrSystem(name.value(), size) : NSFont::systemFontOfSize(size);
}

Ref<NSObject> InterfaceValueReader::readImage(pugi::xml_node element) const {
    const char* name = required(element, "name");
    // A missing image does not fail the file. A line with the path and line number goes to
    // standard error, and the property gets nullptr.
    if (Ref<NSImage> image = NSImage::imageNamed(name)) return image;
    // A picture missing from an installation is no reason to refuse the whole screen: the view
    // shows nothing in its place.
    std::fprintf(stderr, "%s:%d: <image key=\"%s\">: the main bundle has no image named \"%s\"; it is left empty\n",
                 document_.path().c_str(), document_.lineOf(element), element.attribute("key").value(), name);
    return nullptr;
}

NSEdgeInsets InterfaceValueReader::readInsets(pugi::xml_node element) const {
    return NSEdgeInsets{number(element, "top"), number(element, "left"), number(element, "bottom"),
                        number(element, "right")};
}

// Only an absent attribute fails. A present but empty attribute returns "", and each caller
// decides whether that is acceptable.
const char* InterfaceValueReader::required(pugi::xml_node element, const char* name) const {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) document_.fail(element, std::string("bad value: the attribute ") + name + " is missing");
    return attribute.value();
}

// Accepts a single finite number with optional surrounding white space. Anything else fails, and
// the message quotes the attribute as written.
double InterfaceValueReader::number(pugi::xml_node element, const char* name) const {
    const char* text = required(element, name);
    if (auto value = parse<double>(text)) return *value;
    document_.fail(element, std::string("bad value: ") + name + "=\"" + text + "\" is no number");
}

// An absent attribute gives nullopt, but an attribute that is present and is not a number still
// fails.
std::optional<double> InterfaceValueReader::optionalNumber(pugi::xml_node element, const char* name) const {
    if (!element.attribute(name)) return std::nullopt;
    return number(element, name);
}

std::optional<CGRect> InterfaceValueReader::rectAttribute(pugi::xml_node element, const char* name) const {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return std::nullopt;
    // The value must hold exactly four numbers separated by white space or commas: "0, 0 320 240"
    // gives x 0, y 0, width 320, height 240.
    std::vector<std::string_view> parts = words(attribute.value());
    double v[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        // A count other than four yields nullopt on the first pass, so it fails with the same
        // message as a part that is not a number.
        std::optional<double> n = parts.size() == 4 ? parse<double>(parts[i]) : std::nullopt;
        if (!n) {
            document_.fail(element, std::string("bad value: ") + name + "=\"" + attribute.value() +
                                        "\" is no rectangle (x y width height)");
        }
        v[i] = *n;
    }
    // Width and height must not be negative; x and y may be.
    if (v[2] < 0 || v[3] < 0) document_.fail(element, std::string("bad value: ") + name + " has a negative size");
    return CGRect{{v[0], v[1]}, {v[2], v[3]}};
}

std::optional<NSInteger> InterfaceValueReader::autoresizingMaskAttribute(pugi::xml_node element) const {
    static const std::vector<std::pair<std::string_view, NSInteger>> words = {
        {"none", NSViewNotSizable},           {"minXMargin", NSViewMinXMargin}, {"widthSizable", NSViewWidthSizable},
        {"maxXMargin", NSViewMaxXMargin},     {"minYMargin", NSViewMinYMargin}, {"heightSizable", NSViewHeightSizable},
        {"maxYMargin", NSViewMaxYMargin},
    };
    return maskAttribute(element, "autoresizingMask", words);
}

std::optional<NSInteger> InterfaceValueReader::styleMaskAttribute(pugi::xml_node element) const {
    static const std::vector<std::pair<std::string_view, NSInteger>> words = {
        {"borderless", NSWindowStyleMaskBorderless},         {"titled", NSWindowStyleMaskTitled},
        {"closable", NSWindowStyleMaskClosable},             {"miniaturizable", NSWindowStyleMaskMiniaturizable},
        {"resizable", NSWindowStyleMaskResizable},
    };
    return maskAttribute(element, "styleMask", words);
}

std::optional<NSInteger> InterfaceValueReader::maskAttribute(
    pugi::xml_node element, const char* name, const std::vector<std::pair<std::string_view, NSInteger>>& known) const {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return std::nullopt;
    // A non-negative integer is taken as the mask itself. A negative number or other text is read
    // as words, so "-1" then fails as an unknown word.
    if (auto number = parse<long long>(attribute.value()); number && *number >= 0) return static_cast<NSInteger>(*number);
    NSInteger mask = 0;
    // Each word is OR-ed in, so order does not matter and a repeated word changes nothing:
    // "widthSizable heightSizable" gives NSViewWidthSizable | NSViewHeightSizable. An empty
    // attribute has no words and gives 0.
    for (std::string_view word : words(attribute.value())) {
        auto found = std::find_if(known.begin(), known.end(), [&](const auto& w) { return w.first == word; });
        if (found == known.end()) {
            document_.fail(element, std::string("bad value: \"") + std::string(word) + "\" is no word of " + name);
        }
        mask |= found->second;
    }
    return mask;
}
