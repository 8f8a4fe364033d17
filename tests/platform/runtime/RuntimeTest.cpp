/*
 * Exercises the object runtime built on NSObject. Classes are declared with the OBJC_ macros and
 * registered by OBJC_CLASS_IMPLEMENTATION, and messages reach them through fronts and objc::send.
 * The tests also cover run-time subclassing and class switching, adding, replacing and exchanging
 * methods, type encodings, listing methods, ivars and properties, weak and strong references, and
 * associated objects. Each declared method pairs a front such as speak with an implementation of
 * the same name plus Impl, defined below its class. Classes made at run time take names from
 * uniqueClassName, so registering one in a test never collides with another test's class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/NSObject.h"
#include "tests/support/UniqueClassName.h"

// A small class tree to exercise the runtime: Animal <- Dog <- Puppy, Animal <- Cat.
class Animal : public NSObject {
    // Animal declares three methods and three properties. Each property gets a getter, a setter
    // and a backing ivar, as the introspection test lists.
    OBJC_CLASS(Animal, NSObject)
public:
    OBJC_METHOD(std::string, speak, "speak")
    OBJC_METHOD(std::string, describeWith, "describeWith:times:", std::string, int)
    OBJC_METHOD(void, touch, "touch:", NSObject*)
    OBJC_PROPERTY(Ref<NSObject>, toy, setToy)
    OBJC_PROPERTY(double, weight, setWeight)
    OBJC_PROPERTY(Weak<Animal>, companion, setCompanion)

    std::vector<std::string> touches;
};
OBJC_CLASS_IMPLEMENTATION(Animal);
std::string Animal::speakImpl() { return "..."; }
std::string Animal::describeWithImpl(std::string text, int times) {
    std::string s;
    // A times of 0 or less returns an empty string.
    for (int i = 0; i < times; ++i) s += text;
    return s;
}
// Records the sender's class name; a nil sender is recorded as "nil", as the action test expects.
void Animal::touchImpl(NSObject* by) { touches.push_back(object_getClassName(by)); }

class Dog : public Animal {
    OBJC_CLASS(Dog, Animal)
public:
    OBJC_OVERRIDE(std::string, speak)
    OBJC_METHOD(std::string, loudSpeak, "loudSpeak")
};
OBJC_CLASS_IMPLEMENTATION(Dog);
std::string Dog::speakImpl() { return "woof"; }
// The inner call dispatches dynamically on self, so it runs whatever implementation loudSpeak has
// at that moment. In the swizzle test that is Dog's speak, giving "WOOF then woof".
std::string Dog::loudSpeakImpl() { return "WOOF then " + objc::send<std::string>(this, sel_registerName("loudSpeak")); }

class Puppy : public Dog {
    OBJC_CLASS(Puppy, Dog)
public:
    OBJC_OVERRIDE(std::string, speak)
};
OBJC_CLASS_IMPLEMENTATION(Puppy);
// Calling Dog::speakImpl directly skips dispatch, so a Puppy keeps "yip and woof" even when a
// run-time subclass of Dog has its selectors swapped.
std::string Puppy::speakImpl() { return "yip and " + Dog::speakImpl(); }

class Cat : public Animal {
    OBJC_CLASS(Cat, Animal)
public:
    OBJC_OVERRIDE(std::string, speak)
    // Reports itself as an Animal, as objects under key-value observing report their original class.
    OBJC_OVERRIDE(Class, class_)
};
OBJC_CLASS_IMPLEMENTATION(Cat);
std::string Cat::speakImpl() { return "meow"; }
// object_getClass still answers Cat; only the class_ message reports Animal.
Class Cat::class_Impl() { return Animal::staticClass(); }

// A copyable value object for the copy policy.
class Token : public NSObject {
    OBJC_CLASS(Token, NSObject)
public:
    // copies counts, on the source, how often it was copied. alive counts live Tokens and is reset
    // by each test that reads it.
    OBJC_OVERRIDE(Ref<NSObject>, copy)
    int copies = 0;
    static inline int alive = 0;
    Token() { ++alive; }
    ~Token() override { --alive; }
};
OBJC_CLASS_IMPLEMENTATION(Token);
// Returns a new Token, so a copy is never the same object as its source.
Ref<NSObject> Token::copyImpl() {
    ++copies;
    return make<Token>();
}

// Declarations in every form the class body allows: in a private section, spread over lines,
// storage reached only by name, and a property whose accessors are plain methods.
class Vault : public NSObject {
    OBJC_CLASS(Vault, NSObject)
public:
    // code and setCode: are plain methods. The property attributes below only describe them, and
    // code_ holds the value.
    OBJC_METHOD(int, code, "code")
    OBJC_METHOD(void, setCode, "setCode:", int)
    OBJC_PROPERTY_ATTRIBUTES(code, "Ti,N")
    OBJC_IVAR(double, _weight)

private:
    OBJC_METHOD(std::string, combine, "combine:with:",
                std::string,
                int)
    int code_ = 0;
};
OBJC_CLASS_IMPLEMENTATION(Vault);
int Vault::codeImpl() { return code_; }
void Vault::setCodeImpl(int code) { code_ = code; }
std::string Vault::combineImpl(std::string text, int times) { return text + std::to_string(times); }

// Declares nothing: it must not take its superclass's declarations as its own.
class EmptyVault : public Vault {
    // EmptyVault's own method list must stay empty, while it still answers Vault's selectors
    // through its superclass.
    OBJC_CLASS(EmptyVault, Vault)
};
OBJC_CLASS_IMPLEMENTATION(EmptyVault);

namespace {

SEL sel(const char* name) { return sel_registerName(name); }

// class_copyMethodList gives only the methods the class itself holds, in declaration order;
// inherited ones are left out.
std::vector<std::string> methodNames(Class cls) {
    std::vector<std::string> names;
    for (Method m : class_copyMethodList(cls)) names.push_back(sel_getName(method_getName(m)));
    return names;
}

TEST(RuntimeClasses, RegistryNamesSuperclassesAndKinds) {
    EXPECT_EQ(objc_getClass("Dog"), Dog::staticClass());
    EXPECT_EQ(objc_getClass("NoSuchClass"), nullptr);
    EXPECT_STREQ(class_getName(Puppy::staticClass()), "Puppy");
    EXPECT_EQ(class_getSuperclass(Puppy::staticClass()), Dog::staticClass());
    EXPECT_EQ(class_getSuperclass(NSObject::staticClass()), nullptr);

    auto puppy = make<Puppy>();
    EXPECT_EQ(object_getClass(puppy), Puppy::staticClass());
    EXPECT_TRUE(puppy->isKindOfClass(Animal::staticClass()));
    EXPECT_FALSE(puppy->isKindOfClass(Cat::staticClass()));
    EXPECT_TRUE(puppy->isMemberOfClass(Puppy::staticClass()));
    EXPECT_FALSE(puppy->isMemberOfClass(Dog::staticClass()));
    // Puppy inherits loudSpeak from Dog; Cat, on another branch, lacks it.
    EXPECT_TRUE(puppy->respondsToSelector(sel("loudSpeak")));
    EXPECT_FALSE(make<Cat>()->respondsToSelector(sel("loudSpeak")));
    EXPECT_TRUE(class_respondsToSelector(Dog::staticClass(), sel("speak")));
}

TEST(RuntimeClasses, ReportedClassMayDifferFromRunTimeClass) {
    auto cat = make<Cat>();
    EXPECT_EQ(cat->class_(), Animal::staticClass());
    EXPECT_EQ(object_getClass(cat), Cat::staticClass());
    EXPECT_EQ(make<Dog>()->class_(), Dog::staticClass());
}

TEST(RuntimeClasses, CreatesInstancesByClassName) {
    Ref<NSObject> obj = objc_createInstance(objc_getClass("Puppy"));
    ASSERT_TRUE(obj);
    EXPECT_EQ(object_getClass(obj), Puppy::staticClass());
    EXPECT_EQ(static_cast<Puppy*>(obj.get())->speak(), "yip and woof");
    // A null class yields no instance.
    EXPECT_FALSE(objc_createInstance(nullptr));
}

TEST(RuntimeDispatch, FrontsDispatchOnTheRunTimeClassAndSuperCallsReachTheAncestor) {
    struct Case {
        Ref<Animal> animal;
        std::string expected;
    };
    std::vector<Case> cases = {
        {make<Animal>(), "..."},
        {make<Dog>(), "woof"},
        {make<Puppy>(), "yip and woof"},
        {make<Cat>(), "meow"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.animal->speak(), c.expected) << object_getClassName(c.animal);
        // objc::send looks the selector up on the run-time class, so it agrees with the front in
        // every case.
        EXPECT_EQ(objc::send<std::string>(c.animal.get(), sel("speak")), c.expected);
    }
    auto dog = make<Dog>();
    EXPECT_EQ(dog->describeWith("ab", 3), "ababab");
    // sendSuper starts the lookup at Dog's superclass, so it reaches Animal's "..." even though
    // the receiver is a Dog.
    EXPECT_EQ(objc::sendSuper<std::string>(Dog::staticClass(), dog.get(), sel("speak")), "...");
}

// Messages to nil answer a zero value for the requested type (an empty string, 0.0, or nothing for
// void), even for a selector no class declares.
TEST(RuntimeDispatch, NilReceiversAnswerZeroValues) {
    Animal* nobody = nullptr;
    EXPECT_EQ(objc::send<std::string>(nobody, sel("speak")), "");
    EXPECT_EQ(objc::send<double>(nobody, sel("weight")), 0.0);
    EXPECT_NO_THROW(objc::send<void>(nobody, sel("anything")));
}

TEST(RuntimeDispatch, WrongCallsAreClearErrors) {
    auto dog = make<Dog>();
    try {
        objc::send<void>(dog.get(), sel("fly"));
        FAIL() << "unknown selector accepted";
    } catch (const objc::UnrecognizedSelector& e) {
        EXPECT_NE(std::string(e.what()).find("-[Dog fly]: unrecognized selector"), std::string::npos) << e.what();
    }
    // speak returns std::string, so asking for int is refused. describeWith:times: takes an int,
    // so passing a double is refused too.
    EXPECT_THROW(objc::send<int>(dog.get(), sel("speak")), objc::BadSend);
    EXPECT_THROW(objc::send<std::string>(dog.get(), sel("describeWith:times:"), std::string("a"), 2.0),
                 objc::BadSend);
    // An object argument of the wrong class is refused before the implementation runs.
    auto token = make<Token>();
    // setCompanion: takes an Animal, and a Token is not one.
    EXPECT_THROW(objc::send<void>(dog.get(), sel("setCompanion:"), static_cast<NSObject*>(token.get())),
                 objc::BadSend);
}

TEST(RuntimeDispatch, ActionsAcceptAnySenderAsObject) {
    auto dog = make<Dog>();
    auto cat = make<Cat>();
    objc::send<void>(dog.get(), sel("touch:"), cat.get());
    objc::send<void>(dog.get(), sel("touch:"), static_cast<NSObject*>(nullptr));
    EXPECT_EQ(dog->touches, (std::vector<std::string>{"Cat", "nil"}));
}

TEST(RuntimeSubclassing, SwitchingOneObjectLeavesOthersOfItsClassAlone) {
    const std::string name = uniqueClassName("_Test_Dog");
    Class sub = objc_allocateClassPair(Dog::staticClass(), name.c_str(), 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(objc_getClass(name.c_str()), nullptr) << "not findable before registration";
    objc_registerClassPair(sub);
    EXPECT_EQ(objc_getClass(name.c_str()), sub);
    // A second class with an existing name is refused by returning null.
    EXPECT_EQ(objc_allocateClassPair(Dog::staticClass(), name.c_str(), 0), nullptr) << "names are unique";
    // Nonzero extra bytes are refused the same way.
    EXPECT_EQ(objc_allocateClassPair(Dog::staticClass(), uniqueClassName("_Test_Extra").c_str(), 8), nullptr)
        << "no extra storage";
    // A new class holds no methods of its own until some are added.
    EXPECT_TRUE(class_copyMethodList(sub).empty());

    auto switched = make<Dog>();
    auto other = make<Dog>();
    // object_setClass returns the class the object had before.
    EXPECT_EQ(object_setClass(switched, sub), Dog::staticClass());
    Method cats = class_getInstanceMethod(Animal::staticClass(), sel("speak"));
    // Animal's speak implementation is accepted on a subclass of Dog, since Dog derives from
    // Animal. Only the switched object then answers "...".
    ASSERT_TRUE(class_addMethod(sub, sel("speak"), method_getImplementation(cats), method_getTypeEncoding(cats)));

    EXPECT_EQ(switched->speak(), "...");
    EXPECT_EQ(other->speak(), "woof");
    EXPECT_TRUE(switched->isKindOfClass(Dog::staticClass()));
    EXPECT_EQ(switched->class_(), sub);
    EXPECT_EQ(objc_createInstance(sub)->class_(), sub) << "instances of a run-time class keep its storage";
}

// An object may switch only to a class whose storage it already has: an ancestor such as Animal,
// but not a sibling like Cat or a subclass like Puppy.
TEST(RuntimeSubclassing, ObjectsCannotBecomeUnrelatedClasses) {
    auto dog = make<Dog>();
    EXPECT_THROW(object_setClass(dog, Cat::staticClass()), objc::BadSend);
    EXPECT_THROW(object_setClass(dog, Puppy::staticClass()), objc::BadSend) << "a Dog has no Puppy storage";
    EXPECT_EQ(object_setClass(dog, Animal::staticClass()), Dog::staticClass());
    EXPECT_EQ(dog->speak(), "...");
}

TEST(RuntimeMethods, AddReplaceAndExchangeAffectOneClassOnly) {
    Class sub = objc_allocateClassPair(Dog::staticClass(), uniqueClassName("_Test_Swizzled").c_str(), 0);
    objc_registerClassPair(sub);
    // Both lookups run before sub defines anything, so they return Dog's inherited methods.
    Method speak = class_getInstanceMethod(sub, sel("speak"));
    Method loud = class_getInstanceMethod(sub, sel("loudSpeak"));

    // The swizzle pattern: add the original selector with the replacement's implementation, then
    // make the replacement selector run the original.
    ASSERT_TRUE(class_addMethod(sub, sel("speak"), method_getImplementation(loud), method_getTypeEncoding(loud)));
    EXPECT_FALSE(class_addMethod(sub, sel("speak"), method_getImplementation(speak), method_getTypeEncoding(speak)))
        << "class_addMethod fails when the class defines the name itself";
    // class_replaceMethod answers false because sub had no loudSpeak of its own to hand back. It
    // still installs Dog's speak under loudSpeak on sub, as the method list and the "WOOF then
    // woof" reply show.
    EXPECT_FALSE(class_replaceMethod(sub, sel("loudSpeak"), method_getImplementation(speak),
                                     method_getTypeEncoding(speak)));
    EXPECT_EQ(methodNames(sub), (std::vector<std::string>{"speak", "loudSpeak"}));

    auto dog = make<Dog>();
    auto plain = make<Dog>();
    object_setClass(dog, sub);
    EXPECT_EQ(dog->speak(), "WOOF then woof");
    EXPECT_EQ(plain->speak(), "woof");
    EXPECT_EQ(make<Puppy>()->speak(), "yip and woof");

    // The exchange swaps the two implementations on sub only, so the switched dog says "woof"
    // again and plain Dogs never changed.
    method_exchangeImplementations(class_getInstanceMethod(sub, sel("speak")),
                                   class_getInstanceMethod(sub, sel("loudSpeak")));
    EXPECT_EQ(dog->speak(), "woof");
    EXPECT_EQ(plain->speak(), "woof");
}

// Dog's loudSpeak implementation is refused on Cat, a class it was not written for, so Cat still
// does not respond to it.
TEST(RuntimeMethods, ImplementationsOnlyServeClassesTheyWereWrittenFor) {
    Method dogs = class_getInstanceMethod(Dog::staticClass(), sel("loudSpeak"));
    EXPECT_THROW(class_addMethod(Cat::staticClass(), sel("loudSpeak"), method_getImplementation(dogs),
                                 method_getTypeEncoding(dogs)),
                 objc::BadSend);
    EXPECT_FALSE(make<Cat>()->respondsToSelector(sel("loudSpeak")));
}

// An encoding gives the return type, then self as "@" and the selector as ":", then each argument.
// Per the table, std::string shows as "?", int as "i", double as "d", void as "v", objects as "@"
// and bool as "B".
TEST(RuntimeMethods, TypeEncodingsFollowTheNativeForm) {
    struct Case {
        Class cls;
        const char* selector;
        const char* encoding;
    };
    for (auto c : std::vector<Case>{
             {Animal::staticClass(), "speak", "?@:"},
             {Animal::staticClass(), "describeWith:times:", "?@:?i"},
             {Animal::staticClass(), "touch:", "v@:@"},
             {Animal::staticClass(), "setWeight:", "v@:d"},
             {Animal::staticClass(), "toy", "@@:"},
             {NSObject::staticClass(), "isEqual:", "B@:@"},
         }) {
        EXPECT_STREQ(method_getTypeEncoding(class_getInstanceMethod(c.cls, sel(c.selector))), c.encoding)
            << c.selector;
    }
}

TEST(RuntimeIntrospection, ListsHoldTheClassesOwnEntriesInDeclarationOrder) {
    EXPECT_EQ(methodNames(Dog::staticClass()), (std::vector<std::string>{"speak", "loudSpeak"}));
    // The methods come in declaration order, and each property adds its getter then its setter.
    EXPECT_EQ(methodNames(Animal::staticClass()),
              (std::vector<std::string>{"speak", "describeWith:times:", "touch:", "toy", "setToy:", "weight",
                                        "setWeight:", "companion", "setCompanion:"}));

    std::vector<std::string> ivars;
    for (Ivar i : class_copyIvarList(Animal::staticClass())) ivars.push_back(ivar_getName(i));
    // Each property's ivar is its name with a leading underscore; Dog declares no ivars of its
    // own.
    EXPECT_EQ(ivars, (std::vector<std::string>{"_toy", "_weight", "_companion"}));
    EXPECT_TRUE(class_copyIvarList(Dog::staticClass()).empty());

    std::vector<std::string> properties;
    for (objc_property_t p : class_copyPropertyList(Animal::staticClass()))
        properties.push_back(std::string(property_getName(p)) + " " + property_getAttributes(p));
    // In these attribute strings T gives the type, & marks strong, W weak, N nonatomic and V the
    // ivar.
    EXPECT_EQ(properties, (std::vector<std::string>{"toy T@\"NSObject\",&,N,V_toy", "weight Td,N,V_weight",
                                                    "companion T@\"Animal\",W,N,V_companion"}));
}

TEST(RuntimeIntrospection, EveryDeclarationOfAClassBodyIsRegisteredOnItsClassOnly) {
    // combine:with: is registered even though it is declared in the private section over several
    // lines.
    EXPECT_EQ(methodNames(Vault::staticClass()), (std::vector<std::string>{"code", "setCode:", "combine:with:"}));
    EXPECT_TRUE(methodNames(EmptyVault::staticClass()).empty()) << "a subclass inherits, it does not re-register";

    auto vault = make<EmptyVault>();
    EXPECT_EQ(objc::send<std::string>(vault.get(), sel("combine:with:"), std::string("ab"), 3), "ab3")
        << "a method declared in a private section is registered too";
    objc_property_t code = class_getProperty(Vault::staticClass(), "code");
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ(property_getAttributes(code), "Ti,N");
    Ivar weight = class_getInstanceVariable(Vault::staticClass(), "_weight");
    ASSERT_NE(weight, nullptr);
    EXPECT_STREQ(ivar_getTypeEncoding(weight), "d");
    *static_cast<double*>(ivar_getAddress(weight, vault.get())) = 2.5;
    // The value written through ivar_getAddress is the storage the _weight member reads.
    EXPECT_EQ(vault->_weight, 2.5);
}

TEST(RuntimeIntrospection, ASelectorDeclaredTwiceOnOneClassIsAnErrorNamingIt) {
    const std::string name = uniqueClassName("_Test_TwiceDeclared");
    Class cls = objc_allocateClassPair(Vault::staticClass(), name.c_str(), 0);
    ASSERT_NE(cls, nullptr);
    objc_registerClassPair(cls);
    IMP imp = method_getImplementation(class_getInstanceMethod(Vault::staticClass(), sel("code")));
    // The first install succeeds on the fresh class. The second throws std::logic_error, whose
    // message names the class and the selector.
    objc::detail::installDeclaredMethod(cls, sel("code"), imp);
    try {
        objc::detail::installDeclaredMethod(cls, sel("code"), imp);
        FAIL() << "a second declaration of code was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("-[" + name + " code] is declared twice"), std::string::npos) << e.what();
    }
}

TEST(RuntimeIntrospection, PropertiesDeclaredAtRunTimeAreDeclarationsOnly) {
    // Attribute pairs: T the type, C copy, N nonatomic, V the ivar name.
    std::vector<objc_property_attribute_t> attributes = {{"T", "@\"NSString\""}, {"C", ""}, {"N", ""}, {"V", "_nick"}};
    Class cls = objc_allocateClassPair(Cat::staticClass(), uniqueClassName("_Test_Nicknamed").c_str(), 0);
    objc_registerClassPair(cls);
    std::size_t methodsBefore = class_copyMethodList(cls).size();
    EXPECT_TRUE(class_addProperty(cls, "nick", attributes.data(), attributes.size()));
    // A second property of the same name is refused.
    EXPECT_FALSE(class_addProperty(cls, "nick", attributes.data(), attributes.size()));
    objc_property_t nick = class_getProperty(cls, "nick");
    ASSERT_NE(nick, nullptr);
    EXPECT_STREQ(property_getAttributes(nick), "T@\"NSString\",C,N,V_nick");
    EXPECT_EQ(property_copyAttributeValue(nick, "T"), "@\"NSString\"");
    EXPECT_EQ(property_copyAttributeValue(nick, "V"), "_nick");
    // Adding the property brings no accessor methods and no ivar.
    EXPECT_EQ(class_copyMethodList(cls).size(), methodsBefore);
    EXPECT_EQ(class_getInstanceVariable(cls, "_nick"), nullptr);
}

TEST(RuntimeIntrospection, IvarsAreReadAndWrittenByName) {
    auto dog = make<Dog>();
    auto toy = make<Token>();
    Ivar ivar = class_getInstanceVariable(Dog::staticClass(), "_toy");
    ASSERT_NE(ivar, nullptr) << "inherited ivars are found";
    // _toy is declared on Animal but is found and written through Dog.
    object_setIvar(dog, ivar, toy);
    EXPECT_EQ(dog->toy(), toy);
    EXPECT_EQ(object_getIvar(dog, ivar), toy);

    Ivar weight = class_getInstanceVariable(Dog::staticClass(), "_weight");
    EXPECT_STREQ(ivar_getTypeEncoding(weight), "d");
    *static_cast<double*>(ivar_getAddress(weight, dog)) = 4.5;
    EXPECT_EQ(dog->weight(), 4.5);
    // An object cannot be stored in the double ivar _weight.
    EXPECT_THROW(object_setIvar(dog, weight, toy), objc::BadSend);
}

TEST(RuntimeReferences, WeakReferencesClearWhenTheObjectDies) {
    Weak<Animal> weak;
    {
        auto dog = make<Dog>();
        weak = dog.get();
        EXPECT_EQ(weak.lock(), dog);
        auto holder = make<Animal>();
        holder->setCompanion(dog);
        EXPECT_EQ(holder->companion(), dog);
    }
    // Once dog's scope ends, the weak reference reads as nil.
    EXPECT_FALSE(weak.lock());
    auto holder = make<Animal>();
    {
        auto cat = make<Cat>();
        holder->setCompanion(cat);
    }
    // The weak property companion is cleared the same way when cat dies.
    EXPECT_FALSE(holder->companion());
}

TEST(RuntimeReferences, StrongPropertiesRetainAndRelease) {
    Token::alive = 0;
    {
        auto dog = make<Dog>();
        dog->setToy(make<Token>());
        EXPECT_EQ(Token::alive, 1);
        // Setting nil releases the held Token at once.
        dog->setToy(nullptr);
        EXPECT_EQ(Token::alive, 0);
        dog->setToy(make<Token>());
    }
    EXPECT_EQ(Token::alive, 0) << "released with its owner";
}

// Only the addresses of these two chars serve as association keys; their values are never read.
char kAssociationKey;
char kOtherKey;

TEST(RuntimeAssociations, PoliciesRetainCopyOrObserve) {
    struct Case {
        objc_AssociationPolicy policy;
        bool keepsAlive;
        bool isCopy;
    };
    for (auto c : std::vector<Case>{
             {OBJC_ASSOCIATION_ASSIGN, false, false},
             {OBJC_ASSOCIATION_RETAIN_NONATOMIC, true, false},
             {OBJC_ASSOCIATION_RETAIN, true, false},
             {OBJC_ASSOCIATION_COPY_NONATOMIC, true, true},
             {OBJC_ASSOCIATION_COPY, true, true},
         }) {
        Token::alive = 0;
        auto owner = make<Dog>();
        Weak<Token> weakValue;
        {
            auto value = make<Token>();
            weakValue = value.get();
            objc_setAssociatedObject(owner, &kAssociationKey, value, c.policy);
            Ref<NSObject> stored = objc_getAssociatedObject(owner, &kAssociationKey);
            // The copy policies store the Token made by copy, so the stored object differs from
            // value and value counts one copy.
            EXPECT_EQ(stored == value, !c.isCopy) << c.policy;
            EXPECT_EQ(value->copies, c.isCopy ? 1 : 0) << c.policy;
        }
        // After value leaves scope, a retaining or copying association keeps a Token alive; under
        // ASSIGN the association reads as nil.
        EXPECT_EQ(static_cast<bool>(objc_getAssociatedObject(owner, &kAssociationKey)), c.keepsAlive) << c.policy;
        EXPECT_EQ(objc_getAssociatedObject(owner, &kOtherKey), nullptr);
        owner = nullptr;
        EXPECT_EQ(Token::alive, 0) << "values are released with their owner, policy " << c.policy;
    }
}

TEST(RuntimeAssociations, SettingNilOrANewValueReleasesTheOld) {
    Token::alive = 0;
    auto owner = make<Cat>();
    objc_setAssociatedObject(owner, &kAssociationKey, make<Token>(), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    objc_setAssociatedObject(owner, &kAssociationKey, make<Token>(), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    // Storing the second Token released the first.
    EXPECT_EQ(Token::alive, 1);
    objc_setAssociatedObject(owner, &kAssociationKey, nullptr, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    EXPECT_EQ(Token::alive, 0);
    EXPECT_EQ(objc_getAssociatedObject(owner, &kAssociationKey), nullptr);
}

TEST(RuntimeAssociations, CopyingAnObjectThatCannotBeCopiedIsAnError) {
    auto owner = make<Cat>();
    // Dog does not override copy, so asking the COPY policy to copy one throws std::logic_error.
    EXPECT_THROW(objc_setAssociatedObject(owner, &kAssociationKey, make<Dog>(), OBJC_ASSOCIATION_COPY),
                 std::logic_error);
}

}  // namespace
