// The scene-graph dump of a small hand-built tree: the exact field set of each kind of node,
// the values as the node holds them, children in drawing order, and the rounding that keeps
// float noise out of the text.
#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sprig/Director.h"
#include "sprig/Harness.h"
#include "sprig/Log.h"
#include "sprig/Menu.h"
#include "sprig/Scene.h"
#include "sprig/Sprite.h"
#include "sprig/Texture.h"

// Game-side classes live in the global namespace; so do these stand-ins.
class HarnessDumpLayer : public sprig::Layer {
public:
    // With no typeName() override, the dump gives this node the type "Layer" and adds its own
    // class name under "class"; the tree test checks both.
    static HarnessDumpLayer* create() { return sprig::createAutoreleased<HarnessDumpLayer>(); }
};

// Stands for a label: a node that has text, with a quote, a line break and a stray byte.
class HarnessDumpText : public sprig::Node {
public:
    static HarnessDumpText* create() { return sprig::createAutoreleased<HarnessDumpText>(); }
    // Differs from the C++ class name, which is why this node is expected to carry a "class" field
    // as well as "text".
    const char* typeName() const override { return "Label"; }
    void describe(sprig::NodeDescription& d) const override {
        d.hasText = true;
        // The byte 0xFF can't occur in valid UTF-8, so the dump has to replace it before a strict
        // JSON reader will take the text. The '!' is not a hex digit, so it ends the \xff escape.
        d.text = "Hi \"you\"\n\xff!";
    }
};

namespace {

using namespace sprig;

// Owns the parsed document. The json_t pointers that the helpers below return are borrowed from
// it, so they are valid only while the Doc lives.
struct Doc {
    json_t* j = nullptr;
    explicit Doc(const std::string& text) {
        json_error_t e;
        // On a syntax error or invalid UTF-8 this yields null, so j doubles as the "is it valid
        // JSON" result. json_decref accepts null, so the destructor needs no check.
        j = json_loads(text.c_str(), 0, &e);
    }
    ~Doc() { json_decref(j); }
};

// Jansson iterates an object in insertion order, which is the order in the text. Comparing the
// result with a vector therefore checks field order as well as the field set.
std::vector<std::string> keys(json_t* o) {
    std::vector<std::string> k;
    const char* key;
    json_t* v;
    json_object_foreach(o, key, v) k.emplace_back(key);
    return k;
}

// json_number_value reads integers and reals alike, so this does not tell 2 from 2.0. A missing
// array has size 0 and gives an empty vector, which fails the comparison instead of crashing.
std::vector<double> nums(json_t* arr) {
    std::vector<double> r;
    for (size_t i = 0; i < json_array_size(arr); ++i) r.push_back(json_number_value(json_array_get(arr, i)));
    return r;
}

// Jansson's getters pass null through: a missing "children" or an index past the end gives null,
// and the checks on that result then fail normally.
json_t* child(json_t* node, size_t i) { return json_array_get(json_object_get(node, "children"), i); }
// "(none)" marks a field that is absent or not a string, so it can't be confused with a string
// that is present but empty.
std::string str(json_t* o, const char* k) {
    json_t* s = json_object_get(o, k);
    return json_is_string(s) ? json_string_value(s) : "(none)";
}

const std::vector<std::string> kCommon = {"type",     "tag",    "z",     "position", "scale",
                                          "rotation", "anchor", "size",  "opacity",  "color",
                                          "visible",  "flip",   "world", "actions",  "children"};

// Builds the expected key list by walking the full order and keeping common and requested names.
// The order of extra doesn't matter: withFields({"enabled"}) gives the 15 common names plus
// "enabled" between "flip" and "world". A name missing from the order list is dropped silently, so
// a new field must be added there too.
std::vector<std::string> withFields(std::vector<std::string> extra) {
    // The documented order: type, class, image, tag ... flip, enabled, text, world, actions, children.
    std::vector<std::string> order = {
        "type",    "class", "image",   "tag",  "z",       "position", "scale", "rotation", "anchor",  "size",
        "opacity", "color", "visible", "flip", "enabled", "text",     "world", "actions",  "children"};
    std::vector<std::string> r;
    for (const auto& f : order) {
        bool common = std::find(kCommon.begin(), kCommon.end(), f) != kCommon.end();
        bool wanted = std::find(extra.begin(), extra.end(), f) != extra.end();
        if (common || wanted) r.push_back(f);
    }
    return r;
}

class HarnessDump : public ::testing::Test {
protected:
    // The Director outlives a single test. Without the reset, the scene started by the tree test
    // would still be there for the test that expects a null root. The EventLog time is not reset
    // here, so tests that dump the whole graph set it themselves.
    void TearDown() override { Director::reset(); }
};

TEST_F(HarnessDump, PlainNodeHasExactlyTheCommonFieldsOnOneLine) {
    RefPtr<Node> n = Node::create();
    // Compared as raw text, because parsing would hide the spacing and the number format:
    // positions print as 0.0, while tag, z and opacity print as integers.
    EXPECT_EQ(dumpNode(n.get()),
              "{\"type\": \"Node\", \"tag\": -1, \"z\": 0, \"position\": [0.0, 0.0], \"scale\": [1.0, 1.0], "
              "\"rotation\": 0.0, \"anchor\": [0.0, 0.0], \"size\": [0.0, 0.0], \"opacity\": 255, "
              "\"color\": [255, 255, 255], \"visible\": true, \"flip\": [false, false], "
              "\"world\": [0.0, 0.0, 0.0, 0.0], \"actions\": 0, \"children\": []}");
}

TEST_F(HarnessDump, TreeShowsEachNodeKindWithItsFieldsInDrawingOrder) {
    Image img;
    img.width = 4;
    img.height = 2;
    img.rgba.assign(4 * 2 * 4, 255);
    Scene* scene = Scene::create();
    HarnessDumpLayer* layer = HarnessDumpLayer::create();
    scene->addChild(layer);

    // The texture's path and the image name set next differ on purpose, so the "image" check can
    // tell which of them is dumped.
    Sprite* sprite = Sprite::createWithTexture(Texture::create(img, "/assets/main_bg.png"));
    sprite->setImageName("main_bg.png");
    sprite->setFlipX(true);
    sprite->setPosition(10, 20);
    sprite->setScaleX(2);
    sprite->setScaleY(0.5f);
    sprite->setRotation(90);  // cos(90 degrees) in floats is not 0; the dump must not show that
    sprite->setOpacity(128);
    sprite->setColor({1, 2, 3});
    sprite->setTag(7);

    Node* hidden = Node::create();
    hidden->setVisible(false);
    MenuItem* item = MenuItem::create(nullptr, nullptr);
    item->setEnabled(false);
    HarnessDumpText* label = HarnessDumpText::create();

    // Added out of drawing order: z sorts them, equal z keeps arrival order.
    layer->addChild(hidden, 2);
    layer->addChild(item, 0);
    layer->addChild(sprite, -1);
    layer->addChild(label, 0);

    Director::instance().runWithScene(scene);
    // Seven frames at 60 a second are 0.11666... seconds, which does not end at three decimals and
    // so exercises the rounding to 0.117.
    EventLog::instance().setTime(1.0 / 60 * 7);
    const std::string text = dumpSceneGraph();
    // The label's text contains a line break, so this also shows that the break is escaped rather
    // than written out.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    Doc doc(text);
    ASSERT_TRUE(doc.j) << text;

    EXPECT_EQ(keys(doc.j), (std::vector<std::string>{"t", "scene", "root"}));
    EXPECT_EQ(json_real_value(json_object_get(doc.j, "t")), 0.117);  // to the millisecond
    // The scene goes by the class of the layer inside it; the root node's own type is just
    // "Scene".
    EXPECT_EQ(str(doc.j, "scene"), "HarnessDumpLayer");

    json_t* root = json_object_get(doc.j, "root");
    EXPECT_EQ(str(root, "type"), "Scene");
    EXPECT_EQ(keys(root), withFields({}));

    json_t* l = child(root, 0);
    EXPECT_EQ(str(l, "type"), "Layer");
    EXPECT_EQ(str(l, "class"), "HarnessDumpLayer");
    EXPECT_EQ(keys(l), withFields({"class"}));
    // The test never sets this size; the layer comes with it, unlike a plain node, whose size is 0
    // by 0.
    EXPECT_EQ(nums(json_object_get(l, "size")), (std::vector<double>{320, 480}));
    EXPECT_EQ(nums(json_object_get(l, "world")), (std::vector<double>{0, 0, 320, 480}));

    ASSERT_EQ(json_array_size(json_object_get(l, "children")), 4u);
    std::vector<std::string> order;
    for (size_t i = 0; i < 4; ++i) order.push_back(str(child(l, i), "type"));
    // By z: sprite -1, then item and label at 0 in the order they were added, then the hidden node
    // at 2. Being invisible does not leave a node out.
    EXPECT_EQ(order, (std::vector<std::string>{"Sprite", "MenuItem", "Label", "Node"}));

    json_t* s = child(l, 0);
    EXPECT_EQ(keys(s), withFields({"image"}));
    EXPECT_EQ(str(s, "image"), "main_bg.png");  // the name asked for, not the resolved path
    EXPECT_EQ(json_integer_value(json_object_get(s, "tag")), 7);
    EXPECT_EQ(json_integer_value(json_object_get(s, "z")), -1);
    EXPECT_EQ(nums(json_object_get(s, "position")), (std::vector<double>{10, 20}));
    EXPECT_EQ(nums(json_object_get(s, "scale")), (std::vector<double>{2, 0.5}));
    EXPECT_EQ(json_real_value(json_object_get(s, "rotation")), 90);
    EXPECT_EQ(nums(json_object_get(s, "anchor")), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(nums(json_object_get(s, "size")), (std::vector<double>{4, 2}));
    EXPECT_EQ(json_integer_value(json_object_get(s, "opacity")), 128);
    EXPECT_EQ(nums(json_object_get(s, "color")), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(json_is_true(json_object_get(s, "visible")));
    EXPECT_TRUE(json_is_true(json_array_get(json_object_get(s, "flip"), 0)));
    EXPECT_TRUE(json_is_false(json_array_get(json_object_get(s, "flip"), 1)));
    // 4 x 2 scaled to 8 x 1, turned a quarter about its centre at (10, 20): 1 x 8.
    EXPECT_EQ(nums(json_object_get(s, "world")), (std::vector<double>{9.5, 16, 1, 8}));
    EXPECT_EQ(json_integer_value(json_object_get(s, "actions")), 0);

    json_t* m = child(l, 1);
    EXPECT_EQ(keys(m), withFields({"enabled"}));
    EXPECT_TRUE(json_is_false(json_object_get(m, "enabled")));

    json_t* t = child(l, 2);
    EXPECT_EQ(keys(t), withFields({"class", "text"}));
    EXPECT_EQ(str(t, "text"), "Hi \"you\"\n\xEF\xBF\xBD!");  // the stray byte replaced, the rest kept

    json_t* h = child(l, 3);
    EXPECT_EQ(keys(h), withFields({}));
    EXPECT_TRUE(json_is_false(json_object_get(h, "visible")));
    EXPECT_EQ(json_integer_value(json_object_get(h, "z")), 2);
}

TEST_F(HarnessDump, BeforeTheFirstSceneTheRootIsNull) {
    // The log's time may still be the one another test set, so it is put back to zero for the
    // exact text below.
    EventLog::instance().setTime(0);
    EXPECT_EQ(dumpSceneGraph(), "{\"t\": 0.0, \"scene\": \"\", \"root\": null}");
}

}  // namespace
