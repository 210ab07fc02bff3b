/*
 * Checks the objects that scripts reach by member name: a table with a fixed set of members, a
 * class with statics and a constructor, and a free-form object whose fields appear on write. The
 * tests share one set of rules: reading or calling a missing member gives undefined, writes report
 * whether they were accepted, and failures inside native functions arrive as a ScriptError. A
 * small host built by makeHost serves the first two tests.
 */
#include "runtime/dynamic/MemberTable.h"

#include <gtest/gtest.h>

#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/dynamic/ErrorIds.h"

namespace rt {
namespace {

// A host that offers a few members, the way the wrapper offers its by-name calls.
std::shared_ptr<MemberTable> makeHost(int& reported) {
    // The counter is captured by reference, so the caller's variable has to live as long as the
    // host is used.
    auto host = std::make_shared<MemberTable>();
    // Two members fail on purpose: one throws a ScriptError with its own id, the other reads a
    // sixth argument that its caller does not pass.
    host->method("usingGameServices", [](const ValueList&) { return Value(true); })
        .method("getFilePath", [](const ValueList& a) { return Value("stored/" + a.at(0).toText()); })
        .method("reportGameState", [&reported](const ValueList&) {
            ++reported;
            return Value();
        })
        .method("hasAchievement", [](const ValueList&) -> Value { throw ScriptError("no provider", 42); })
        .method("submitScore", [](const ValueList& a) -> Value { return Value(a.at(5)); })
        .field("name", Value("host"))
        .constant("VERSION", Value("0.2"));
    return host;
}

// The error id decides which half of a row is used: with -1 the value is compared, otherwise the
// id and the message.
struct CallCase {
    const char* member;
    ValueList args;
    Value expected;        // when no error
    int errorId;           // -1: no error expected
    const char* errorText; // part of the message
};

TEST(MemberTable, CallsByNameGivePresentMissingAndFailingResults) {
    int reported = 0;
    auto host = makeHost(reported);
    const CallCase cases[] = {
        {"usingGameServices", {}, Value(true), -1, ""},
        {"getFilePath", {Value("a.mod")}, Value("stored/a.mod"), -1, ""},
        {"reportGameState", {Value("playing")}, Value(), -1, ""},
        {"showRewardsOverlay", {Value("a"), Value("b")}, Value(), -1, ""},  // not in the table
        {"hasAchievement", {Value("x")}, Value(), 42, "no provider"},
        {"name", {}, Value(), ErrorId::NotAFunction, "name is not a function"},
        // a native failure of another kind (out-of-range argument) still arrives as a ScriptError
        {"submitScore", {Value("b")}, Value(), ErrorId::NativeFailure, "submitScore"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        if (c.errorId < 0) {
            Value v = host->call(c.member, c.args);
            // The kind is compared on its own as well, so a result has to be of the right type and
            // not just equal.
            EXPECT_EQ(v.kind(), c.expected.kind());
            EXPECT_TRUE(v == c.expected);
            continue;
        }
        try {
            host->call(c.member, c.args);
            // Reached when the call returns normally. An exception of another type would not be
            // caught below and would fail the test by itself.
            ADD_FAILURE() << "expected an error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.errorId(), c.errorId);
            EXPECT_NE(std::string(e.what()).find(c.errorText), std::string::npos) << e.what();
        }
    }
    // One row calls this member, so a count of 1 shows that the native function really ran, and
    // ran once.
    EXPECT_EQ(reported, 1);
}

TEST(MemberTable, OnlyListedMembersAreReachableAndWritable) {
    int reported = 0;
    auto host = makeHost(reported);
    EXPECT_TRUE(host->hasMember("getFilePath"));
    EXPECT_FALSE(host->hasMember("insightsInit"));
    // Reading an unknown name gives undefined and throws nothing; hasMember is the way to tell it
    // from a listed member.
    EXPECT_TRUE(host->get("insightsInit").isUndefined());

    EXPECT_TRUE(host->set("name", Value("other")));
    EXPECT_EQ(host->get("name").toText(), "other");
    // Constants, methods and unknown names refuse writes by returning false, and a refused write
    // does not create the member.
    EXPECT_FALSE(host->set("VERSION", Value("9")));
    EXPECT_EQ(host->get("VERSION").toText(), "0.2");
    EXPECT_FALSE(host->set("getFilePath", Value(1)));
    EXPECT_FALSE(host->set("somethingNew", Value(1)));
    EXPECT_FALSE(host->hasMember("somethingNew"));

    // A method read as a field is a function value that calls the same member, every time the same.
    Value fn = host->get("getFilePath");
    // This one is an assertion because the next line calls the value.
    ASSERT_TRUE(fn.isFunction());
    EXPECT_EQ(fn({Value("x")}).toText(), "stored/x");
    EXPECT_TRUE(fn == host->get("getFilePath"));
}

TEST(MemberTable, PropertiesComputeAndMayRefuseWrites) {
    int stored = 3;
    MemberTable t;
    t.property("even", [&] { return Value(stored); },
               [&](const Value& v) {
                   // The setter's result becomes the result of set: odd numbers are refused before
                   // anything is stored, so 5 leaves the 3 in place.
                   if (v.toInt() % 2) return false;
                   stored = v.toInt();
                   return true;
               })
        .property("readOnly", [] { return Value("r"); })
        .property("callback", [] { return Value::function("cb", [](const ValueList&) { return Value(7); }); });
    EXPECT_FALSE(t.set("even", Value(5)));
    EXPECT_EQ(t.get("even").toInt(), 3);
    EXPECT_TRUE(t.set("even", Value(4)));
    EXPECT_EQ(stored, 4);
    // A property without a setter refuses writes.
    EXPECT_FALSE(t.set("readOnly", Value("w")));
    // The call first runs the getter and then calls the function it returned.
    EXPECT_EQ(t.call("callback", {}).toInt(), 7);
    // Names come back in the order they were declared, not sorted.
    EXPECT_EQ(t.memberNames(), (std::vector<std::string>{"even", "readOnly", "callback"}));
}

TEST(ClassObject, StaticsByNameAndInstancesPerConstruction) {
    // The factory runs once per construct call and stores its first argument, so the test can tell
    // the instances apart and see that the arguments got through.
    auto cls = std::make_shared<ClassObject>("com.quorvane.qvgameapi.QVGameAPI", [](const ValueList& args) {
        auto o = std::make_shared<DynamicObject>();
        o->set("arg", args.empty() ? Value() : args[0]);
        return Instance{o, nullptr};
    });
    cls->field("platform", Value("unset")).field("wrapperAPI");
    // The short name is the part after the last dot.
    EXPECT_EQ(cls->shortName(), "QVGameAPI");

    auto host = std::make_shared<DynamicObject>();
    EXPECT_TRUE(cls->set("wrapperAPI", Value(std::static_pointer_cast<Object>(host))));
    EXPECT_EQ(cls->get("wrapperAPI").object(), host);

    Instance a = cls->construct({Value(1)});
    Instance b = cls->construct();
    ASSERT_TRUE(a.object && b.object);
    EXPECT_NE(a.object, b.object);
    EXPECT_EQ(a.object->get("arg").toInt(), 1);
    EXPECT_TRUE(b.object->get("arg").isUndefined());

    // Without a factory the class has statics only: it says so when asked, and constructing it
    // throws an error with an id of its own.
    ClassObject plain("Statics");
    EXPECT_FALSE(plain.constructible());
    try {
        plain.construct();
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.errorId(), ErrorId::NotConstructible);
    }

    // Retiring drops the statics, including the reference to the host object, and construction
    // stops working as well.
    cls->retire();
    EXPECT_FALSE(cls->hasMember("platform"));
    EXPECT_TRUE(cls->get("wrapperAPI").isUndefined());
    EXPECT_THROW(cls->construct(), ScriptError);

    // An exception of another type is turned into a ScriptError that keeps the original message.
    ClassObject failing("Failing", [](const ValueList&) -> Instance { throw std::runtime_error("boom"); });
    try {
        failing.construct();
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    }
}

TEST(DynamicObject, FieldsComeIntoBeingOnWriteAndKeepTheirOrder) {
    DynamicObject o;
    EXPECT_TRUE(o.get("a").isUndefined());
    o.set("b", Value(1));
    o.set("a", Value(""));
    // Writing an existing field changes its value but not its place, so b stays ahead of a.
    o.set("b", Value(2));
    EXPECT_EQ(o.keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(o.get("a").isText());  // the empty text, not undefined
    // The result says whether there was something to remove, so a second removal gives false.
    EXPECT_TRUE(o.remove("b"));
    EXPECT_FALSE(o.remove("b"));
    EXPECT_EQ(o.keys(), (std::vector<std::string>{"a"}));
    o.set("f", Value::function("f", [](const ValueList& a) { return Value(a.at(0).toInt() + 1); }));
    EXPECT_EQ(o.call("f", {Value(1)}).toInt(), 2);
    // Calling a missing field gives undefined, while calling a field that holds something other
    // than a function throws.
    EXPECT_TRUE(o.call("missing", {}).isUndefined());
    EXPECT_THROW(o.call("a", {}), ScriptError);

    DynamicObject p;
    p.set("a", Value(""));
    // Both objects hold the same function value, which compares equal. A separately made function
    // with the same body is not what this checks.
    p.set("f", o.get("f"));
    EXPECT_TRUE(o.sameContent(p));
    // Text and null are different content, so replacing one with the other makes the objects
    // unequal.
    p.set("a", Value::null());
    EXPECT_FALSE(o.sameContent(p));
}

}  // namespace
}  // namespace rt
