// While a base class's destructor runs, the object is of the base class again: a message to self
// from there reaches the base's implementation, never the destroyed subclass's (as a virtual call
// in a C++ destructor does).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/NSObject.h"

namespace {

std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
}

class Speaker : public NSObject {
    OBJC_CLASS_NAMED(Speaker, NSObject, "DestructionDispatchTest.Speaker")
public:
    OBJC_METHOD(std::string, voice, "voice")
    ~Speaker() override { heard().push_back(voice() + " from ~Speaker"); }
};

class Singer : public Speaker {
    OBJC_CLASS_NAMED(Singer, Speaker, "DestructionDispatchTest.Singer")
public:
    OBJC_OVERRIDE(std::string, voice)
    ~Singer() override { heard().push_back(voice() + " from ~Singer"); }

    // Gone once ~Singer has run: a destroyed subclass's implementation would read it dead.
    std::string song = "la la";
};

OBJC_CLASS_IMPLEMENTATION(Speaker);
OBJC_CLASS_IMPLEMENTATION(Singer);

std::string Speaker::voiceImpl() { return "speaker"; }
std::string Singer::voiceImpl() { return "singer " + song; }

TEST(DestructionDispatchTest, EachDestructorsMessageToSelfReachesItsOwnLevel) {
    heard().clear();
    Ref<Singer> singer = make<Singer>();
    EXPECT_EQ(singer->voice(), "singer la la");
    singer = nullptr;
    EXPECT_EQ(heard(), (std::vector<std::string>{"singer la la from ~Singer", "speaker from ~Speaker"}));
}

}  // namespace
