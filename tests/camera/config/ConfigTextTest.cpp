// The camera parameter texts: the shipped ones, the exact written form, overlays and bad texts.
#include "ConfigFixture.h"

#include "camera/configs/CollisionConfig.h"
#include "camera/configs/ConfigCatalog.h"
#include "camera/configs/RTSConfig.h"
#include "camera/configs/RPGConfig.h"
#include "camera/configs/ThirdPersonConfig.h"
#include "core/TorvaleSerializier.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <vector>

namespace camera_test {
namespace {

using namespace Game::Character::Configs;

// Checks the config tables in both directions: text is read over a table's code defaults, and
// SerializeText turns a table back into text that must match to the byte. The ConfigFixture tests
// use the shipped files, a string spelled out by hand and tables copied through their own text.
// The ConfigOverlay tests first write a file below a temporary data path and only then make the
// table, because a table reads its text on creation. kMapTag is shared by the expected text and
// the overlay builders, so both spell the map type the same way.
const std::string kMapTag =
    "System.Collections.Generic.Dictionary`2[[System.String, HeroCity],[System.Object, HeroCity]]";

// A file that cannot be read and an empty file both come back as an empty string, so a caller has
// to rule out empty before comparing.
std::string ShippedText(const std::string& cls) {
    auto text = engine::Files::ReadAllText(engine::Files::DataPath() + "/Config/" + cls + ".json");
    return text.value_or("");
}

// The member names of a tagged map node, in order.
std::vector<std::string> Names(const core::Value& v) {
    std::vector<std::string> out;
    // The type tag must not appear among the members, since the result is compared one for one
    // with the parameter keys of the code.
    for (const auto& [name, value] : v.AsNode()->members) out.push_back(name);
    return out;
}

// Compares the structure with the code defaults first, then lets a table read the same text and
// demands identical bytes back. A mode or key that is added or reordered in the code fails here
// until the shipped text follows.
TEST_F(ConfigFixture, EveryShippedTextParsesHoldsEveryKeyAndWritesBackByteForByte) {
    for (const ConfigClass& cls : ConfigClasses()) {
        SCOPED_TRACE(cls.name);
        const std::string text = ShippedText(cls.name);
        ASSERT_FALSE(text.empty());

        // Every config mode and key of the code defaults stands in the text, in table order.
        Config* defaults = cls.add(*engine::GameObject::Create("Defaults"));
        defaults->LoadCodeDefaults();
        auto graph = core::TorvaleSerializier::JSONDeserialize(text);
        ASSERT_TRUE(graph);
        ASSERT_EQ(graph->root.Type(), Config::ObjectMapType());
        std::vector<std::string> modes = Names(graph->root);
        size_t m = 0;
        for (const auto& [mode, params] : defaults->Params) {
            // m walks the text's modes in step with Params. This has to stop the test, not just
            // record a failure, because members[m] is read right after it.
            ASSERT_LT(m, modes.size());
            EXPECT_EQ(modes[m], mode);
            std::vector<std::string> keys = Names(graph->root.AsNode()->members[m].second);
            std::vector<std::string> expected;
            for (const auto& [key, p] : params) expected.push_back(key);
            EXPECT_EQ(keys, expected) << mode;
            ++m;
        }
        // With several modes the text holds one more top-level entry behind them, the Transitions
        // map. Twelve modes give 13 names, a single mode gives just one.
        EXPECT_EQ(modes.size(), defaults->Params.size() + (defaults->Params.size() > 1 ? 1 : 0));

        // Read by a table on creation, without complaint, and written back unchanged.
        engine::LogCapture log;
        // Creation alone makes the table read its text, so the log capture must already exist here
        // to count the errors of that reading.
        Config* table = cls.add(*engine::GameObject::Create(cls.name));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        ASSERT_TRUE(table->ResourceAsset);
        // ResourceAsset keeps the text as it was read, so this checks the source, while the next
        // check covers what the table writes from its parsed values.
        EXPECT_EQ(*table->ResourceAsset, text);
        EXPECT_EQ(table->SerializeText(), text);
    }
}

// With the text written out by hand, a change of number format, key order or tag position shows up
// even when reader and writer change together and still agree with each other.
TEST_F(ConfigFixture, DefaultModeOfThirdPersonConfigHasTheHandWrittenText) {
    auto* table = Make<ThirdPersonConfig>();
    // The loop that follows deletes the second entry until one is left, so the first mode,
    // Default, is the one that survives.
    table->LoadCodeDefaults();
    while (table->Params.size() > 1) table->DeleteMode(std::next(table->Params.begin())->first);

    auto str = [](const char* s) {
        return std::string("{\"$content\":\"") + s + "\",\"$type\":\"System.String\"}";
    };
    // Takes the number as text, so that its exact spelling, 60.0 and not 60, is fixed by the test
    // instead of by a formatter.
    auto num = [](const char* s) {
        return std::string("{\"$content\":") + s + ",\"$type\":\"System.Single\"}";
    };
    auto arr = [](std::string items) {
        return "{\"$content\":[" + items + "],\"$type\":\"System.Object[]\"}";
    };
    // The order inside the array is kind, value, minimum, maximum: FOV starts at 60 and may run
    // from 20 to 100.
    auto range = [&](const char* v, const char* lo, const char* hi) {
        return arr(str("Range") + "," + num(v) + "," + num(lo) + "," + num(hi));
    };
    // In each value and each map the type tag comes last, after the content or the entries. The
    // map tag therefore appears twice at the end, once for the mode and once for the top level.
    const std::string expected =
        "{\"Default\":{"
        "\"FOV\":" +
        range("60.0", "20.0", "100.0") + ",\"Distance\":" + range("2.0", "0.0", "10.0") +
        ",\"RotationSpeedX\":" + range("8.0", "0.0", "10.0") +
        ",\"RotationSpeedY\":" + range("5.0", "0.0", "10.0") +
        ",\"RotationYMax\":" + range("80.0", "0.0", "80.0") +
        ",\"RotationYMin\":" + range("-80.0", "-80.0", "0.0") +
        ",\"TargetOffset\":" + arr(str("Vector3") + "," + num("0.0") + "," + num("0.0") + "," + num("0.0")) +
        ",\"FollowCoef\":" + range("1.0", "0.0", "10.0") + ",\"Spring\":" + range("0.0", "0.0", "1.0") +
        ",\"DefaultYRotation\":" + range("0.0", "-80.0", "80.0") +
        ",\"AutoYRotation\":" + range("0.0", "0.0", "1.0") +
        ",\"DeadZone\":" + arr(str("Vector2") + "," + num("0.0") + "," + num("0.0")) +
        ",\"Orthographic\":" + arr(str("Bool") + ",{\"$content\":false,\"$type\":\"System.Boolean\"}") +
        ",\"$type\":\"" + kMapTag + "\"},\"$type\":\"" + kMapTag + "\"}";
    // A single config mode: no "Transitions".
    EXPECT_EQ(table->SerializeText(), expected);
}

TEST_F(ConfigFixture, TransitionsAreWrittenOnlyWithMoreThanOneConfigMode) {
    auto* rts = Make<RTSConfig>();
    auto* rpg = Make<RPGConfig>();
    EXPECT_EQ(rts->SerializeText().find("\"Transitions\""), std::string::npos);
    const std::string text = rpg->SerializeText();
    // The blend times are bare numbers without a type tag, while the map around them has one. The
    // leading comma shows that the map follows other entries.
    EXPECT_NE(text.find(",\"Transitions\":{\"Default\":0.25,\"Interior\":0.25,\"$type\":"),
              std::string::npos);
}

// Gives two tables unusual values, writes them and reads the text into fresh tables. Writing those
// again must give the same text, so a value lost or changed on the way fails the comparison.
TEST_F(ConfigFixture, RoundTripRestoresEveryKindOptionListAndBlendTime) {
    auto* a = Make<CollisionConfig>();
    a->SetFloat("Transformer", "MinDistance", 1.25f);
    // Quotes inside the value would end the string early if they were written without escaping.
    a->SetString("Transformer", "IgnoreCollisionTag", "Robot \"x\"");
    a->SetSelection("Transformer", "CollisionAlgorithm", "Volumetric");
    a->SetVector2("Default", "ConeRadius", {0.75f, -2});
    a->Transitions["Transformer"] = 1.5f;
    // The longer list differs from the code's own, so the final count of four options can only be
    // met if the option list itself travels through the text.
    dynamic_cast<SelectionParam&>(*a->Params["Default"]["CollisionAlgorithm"]).value.push_back("Extra");
    auto* tp = Make<ThirdPersonConfig>();
    tp->SetVector3("Aim", "TargetOffset", {0.5f, 1.5f, -0.25f});
    tp->SetBool("Aim", "Orthographic", true);

    for (Config* src : {static_cast<Config*>(a), static_cast<Config*>(tp)}) {
        const std::string text = src->SerializeText();
        // The cast gives the conditional a common type, since pointers to two different derived
        // classes do not convert to each other.
        Config* dst = src == a ? static_cast<Config*>(Make<CollisionConfig>()) : Make<ThirdPersonConfig>();
        // Starting from the code defaults means that a changed value found afterwards came from
        // the text.
        dst->LoadCodeDefaults();
        ASSERT_TRUE(dst->DeserializeText(text));
        EXPECT_EQ(dst->SerializeText(), text);
    }
    // Matching text does not show that the getters return the right values, so some are also read
    // one by one from a third table.
    auto* b = Make<CollisionConfig>();
    b->DeserializeText(a->SerializeText());
    EXPECT_EQ(b->GetString("Transformer", "IgnoreCollisionTag"), "Robot \"x\"");
    EXPECT_EQ(b->GetSelection("Transformer", "CollisionAlgorithm"), "Volumetric");
    EXPECT_FLOAT_EQ(b->Transitions["Transformer"], 1.5f);
    EXPECT_EQ(dynamic_cast<SelectionParam&>(*b->Params["Default"]["CollisionAlgorithm"]).value.size(), 4u);
}

// Builds tagged texts from small pieces and places them where the table looks first. The builders
// only join strings and check nothing, which lets a test assemble a faulty text from the same
// pieces as a good one.
class ConfigOverlay : public ConfigFixture {
protected:
    // The text lies in the application data path's camera folder, which is read first.
    void PutFile(const std::string& text) {
        std::string dir = UseTempDataPath() + "/Prefabs/Managers/GameCamera/Resources/Config";
        ASSERT_TRUE(engine::Files::CreateDirectories(dir));
        ASSERT_TRUE(engine::Files::WriteAllText(dir + "/ThirdPersonConfig.json", text));
    }
    // Entries must be empty or end with a comma, because the tag is appended directly behind them.
    static std::string Mode(const std::string& name, const std::string& entries) {
        return "\"" + name + "\":{" + entries + "\"$type\":\"" + kMapTag + "\"}";
    }
    // The comma before the tag is added here, so modes must be neither empty nor end with one of
    // its own.
    static std::string Top(const std::string& modes) {
        return "{" + modes + ",\"$type\":\"" + kMapTag + "\"}";
    }
    static std::string Array(const std::string& items) {
        return "{\"$content\":[" + items + "],\"$type\":\"System.Object[]\"}";
    }
    // The string is inserted without escaping, so it must not contain quotes or backslashes.
    static std::string S(const std::string& s) {
        return "{\"$content\":\"" + s + "\",\"$type\":\"System.String\"}";
    }
    // The digits are copied as given: F("70") puts a whole number under a Single tag, and the
    // reader has to accept it as a float.
    static std::string F(const std::string& f) {
        return "{\"$content\":" + f + ",\"$type\":\"System.Single\"}";
    }
};

// The text names one key of one mode. FOV becomes 70, Distance in the same mode keeps 2, and Aim,
// which the text does not mention, keeps its FOV of 40.
TEST_F(ConfigOverlay, TextValuesWinAndUnmentionedKeysKeepTheirDefaults) {
    PutFile(Top(Mode("Default",
                     "\"FOV\":" + Array(S("Range") + "," + F("70") + "," + F("20") + "," + F("100")) + ",")));
    auto* t = Make<ThirdPersonConfig>();
    EXPECT_FLOAT_EQ(t->GetFloat("FOV"), 70);
    EXPECT_FLOAT_EQ(t->GetFloat("Distance"), 2);
    EXPECT_FLOAT_EQ(t->GetFloat("Aim", "FOV"), 40);
    EXPECT_EQ(t->Params.size(), 12u);
}

// Bad texts leave the code defaults, with a logged error, and never fail the table.
TEST_F(ConfigOverlay, MalformedTextsLeaveTheDefaultsWithALoggedError) {
    // A valid entry whose 70 differs from the default 60, so accepting the untagged text would
    // show in the FOV check.
    const std::string fov70 = Array(S("Range") + "," + F("70") + "," + F("20") + "," + F("100"));
    // The cases run from broken syntax over a wrong top level to one bad entry inside a sound
    // text. "range" differs from the valid kind only in its first letter, and the short array
    // lacks minimum and maximum.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"Default\":{\"FOV\":"},
        {"untagged top level", "{\"Default\":{\"FOV\":" + fov70 + "}}"},
        {"top level of another type", "{\"$content\":5,\"$type\":\"System.Int32\"}"},
        {"unknown kind",
         Top(Mode("Default",
                  "\"FOV\":" + Array(S("range") + "," + F("70") + "," + F("20") + "," + F("100")) + ","))},
        {"too short", Top(Mode("Default", "\"FOV\":" + Array(S("Range") + "," + F("70")) + ","))},
        {"another kind than the code's",
         Top(Mode("Default", "\"FOV\":" + Array(S("Vector2") + "," + F("70") + "," + F("1")) + ","))},
        {"not a value array", Top(Mode("Default", "\"FOV\":" + F("70") + ","))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFile(c.text);
        engine::LogCapture log;
        auto* t = Make<ThirdPersonConfig>();
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        EXPECT_FLOAT_EQ(t->GetFloat("FOV"), 60);
        EXPECT_FLOAT_EQ(t->GetFloatMax("FOV"), 100);
        // The rest of the table must still work after a bad text. 0.3 s is long enough for the
        // blend to finish, so FOV is Aim's 40 and not a mix of 60 and 40.
        t->SetCameraMode("Aim");
        Frame(0.3);
        t->UpdateBlend();
        EXPECT_FLOAT_EQ(t->GetFloat("FOV"), 40);
    }
}

TEST_F(ConfigOverlay, ModeAddedByTextGetsTheMissingKeysAndABlendTime) {
    PutFile(Top(
        Mode("Swim", "\"FOV\":" + Array(S("Range") + "," + F("90") + "," + F("20") + "," + F("100")) + ",")));
    auto* t = Make<ThirdPersonConfig>();
    ASSERT_TRUE(t->Params.contains("Swim"));
    // The text gives Swim a single key. The others have to be filled in, so that a read in this
    // mode finds each key that Default has.
    EXPECT_EQ(t->Params["Swim"].size(), t->Params["Default"].size());
    EXPECT_FLOAT_EQ(t->Transitions["Swim"], 0.25f);
    Drive(t);
    ASSERT_TRUE(t->SetCameraMode("Swim"));
    // 0.3 s outlasts the blend time of 0.25 s, so FOV is the 90 from the text with no share of
    // Default left in it. Distance is one of the filled-in keys.
    Frame(0.3);
    EXPECT_FLOAT_EQ(t->GetFloat("FOV"), 90);
    EXPECT_FLOAT_EQ(t->GetFloat("Distance"), 2);
}

TEST_F(ConfigOverlay, EmptyFileCountsAsNoFileSoTheTextResourceIsRead) {
    PutFile("");
    // Asked for after PutFile has switched to the temporary data path, so the file does not land
    // among the shipped ones.
    std::string dir = engine::Files::DataPath() + "/Config";
    ASSERT_TRUE(engine::Files::CreateDirectories(dir));
    ASSERT_TRUE(engine::Files::WriteAllText(
        dir + "/ThirdPersonConfig.json",
        Top(Mode("Default", "\"Distance\":" +
                                Array(S("Range") + "," + F("3.5") + "," + F("0") + "," + F("10")) + ","))));
    auto* t = Make<ThirdPersonConfig>();
    // The code default is 2, so 3.5 shows that the search went on past the empty file.
    EXPECT_FLOAT_EQ(t->GetFloat("Distance"), 3.5f);
}

// Missing text is an ordinary case, unlike bad text: the defaults stand, ResourceAsset stays empty
// and no error is logged.
TEST_F(ConfigOverlay, NoTextAtAllLeavesTheDefaultsSilently) {
    UseTempDataPath();
    engine::LogCapture log;
    auto* t = Make<ThirdPersonConfig>();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(t->ResourceAsset);
    EXPECT_FLOAT_EQ(t->GetFloat("FOV"), 60);
}

#ifdef HEROCITY_DEV_BUILD
TEST_F(ConfigFixture, DevelopmentSaveWritesBesideTheDataAndLogsAFailedWrite) {
    const std::string dir = UseTempDataPath();
    auto* t = Make<ThirdPersonConfig>();
    {
        // The inner scope ends this capture before the one for the failed write begins.
        engine::LogCapture log;
        EXPECT_TRUE(t->SaveTheFile());
        EXPECT_TRUE(log.Contains("path: " + dir + "/ThirdPersonConfig.txt"));
    }
    // Saving writes a .txt file directly below the data path, while tables load .json files from
    // subfolders, so a save does not replace the text that is read.
    EXPECT_EQ(engine::Files::ReadAllText(dir + "/ThirdPersonConfig.txt"), t->SerializeText());

    // A data path that is a plain file: nothing can be written below it.
    ASSERT_TRUE(engine::Files::WriteAllText(dir + "/plain", "x"));
    engine::Files::SetDataPath(dir + "/plain");
    engine::LogCapture log;
    EXPECT_FALSE(t->SaveTheFile());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    // The data path is static state and would otherwise keep pointing at a plain file after this
    // test.
    engine::Files::SetDataPath(dir);
}

TEST_F(ConfigFixture, SaveKeyWritesThePlayerAndVehicleTablesInDevelopmentBuilds) {
    const std::string dir = UseTempDataPath();
    Make<ThirdPersonConfig>();
    Make<CollisionConfig>();  // no save key of its own
    engine::Input::Reset();
    engine::Input::FeedKey(engine::KeyCode::S, true);
    Frame(0.02);
    Frame(0.02);
    engine::Input::Reset();
    EXPECT_TRUE(engine::Files::Exists(dir + "/ThirdPersonConfig.txt"));
    // Both tables were alive while the key was down, so the key press reached a scene in which
    // CollisionConfig could have saved too.
    EXPECT_FALSE(engine::Files::Exists(dir + "/CollisionConfig.txt"));
}
#endif

}  // namespace
}  // namespace camera_test
