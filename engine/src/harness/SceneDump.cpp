// The scene graph as JSON. Numbers are rounded (points and scales to 1/10000, time to the
// millisecond) so that two runs that reach the same state print the same text even when float
// sums differ in their last bit, and so that people can read the numbers.
#include <jansson.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "sprig/Director.h"
#include "sprig/Harness.h"
#include "sprig/Log.h"
#include "sprig/Node.h"

namespace sprig {

namespace {

struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// A broken state (a NaN position) must show up in the dump, not abort it: JSON has no NaN, so
// it prints as null.
json_t* real(double v, double grid) {
    if (!std::isfinite(v)) return json_null();
    if (std::fabs(v) < 1e15) v = std::round(v * grid) / grid;
    if (v == 0) v = 0;  // no "-0.0"
    return json_real(v);
}

json_t* point(double v) { return real(v, 1e4); }

json_t* pair(double a, double b) {
    json_t* arr = json_array();
    json_array_append_new(arr, point(a));
    json_array_append_new(arr, point(b));
    return arr;
}

// Length of the well-formed UTF-8 sequence at p (n bytes left), 0 when there is none.
size_t utf8Sequence(const unsigned char* p, size_t n) {
    unsigned c = p[0];
    if (c < 0x80) return 1;
    size_t len = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0)
        len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        len = 4, cp = c & 0x07;
    else
        return 0;
    if (n < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// jansson refuses strings that are not UTF-8; a label with a stray byte still shows, with the
// byte replaced by U+FFFD.
json_t* text(const std::string& s) {
    if (json_t* j = json_stringn(s.data(), s.size())) return j;
    std::string clean;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size();) {
        size_t len = utf8Sequence(p + i, s.size() - i);
        if (len) {
            clean.append(s, i, len);
            i += len;
        } else {
            clean += "\xEF\xBF\xBD";
            ++i;
        }
    }
    json_t* j = json_stringn(clean.data(), clean.size());
    return j ? j : json_string("");
}

json_t* nodeJson(const Node* n) {
    NodeDescription d;
    n->describe(d);
    json_t* o = json_object();
    json_object_set_new(o, "type", json_string(n->typeName()));
    std::string cls = n->className();
    if (!cls.empty()) json_object_set_new(o, "class", text(cls));
    if (!d.image.empty()) json_object_set_new(o, "image", text(d.image));
    json_object_set_new(o, "tag", json_integer(n->tag()));
    json_object_set_new(o, "z", json_integer(n->zOrder()));
    json_object_set_new(o, "position", pair(n->position().x, n->position().y));
    json_object_set_new(o, "scale", pair(n->scaleX(), n->scaleY()));
    json_object_set_new(o, "rotation", point(n->rotation()));
    json_object_set_new(o, "anchor", pair(n->anchorPoint().x, n->anchorPoint().y));
    json_object_set_new(o, "size", pair(n->contentSize().width, n->contentSize().height));
    json_object_set_new(o, "opacity", json_integer(n->opacity()));
    json_t* color = json_array();
    json_array_append_new(color, json_integer(n->color().r));
    json_array_append_new(color, json_integer(n->color().g));
    json_array_append_new(color, json_integer(n->color().b));
    json_object_set_new(o, "color", color);
    json_object_set_new(o, "visible", json_boolean(n->isVisible()));
    json_t* flip = json_array();
    json_array_append_new(flip, json_boolean(d.flipX));
    json_array_append_new(flip, json_boolean(d.flipY));
    json_object_set_new(o, "flip", flip);
    if (d.enabled >= 0) json_object_set_new(o, "enabled", json_boolean(d.enabled != 0));
    if (d.hasText) json_object_set_new(o, "text", text(d.text));
    Rect w = n->worldBoundingBox();
    json_t* world = json_array();
    json_array_append_new(world, point(w.origin.x));
    json_array_append_new(world, point(w.origin.y));
    json_array_append_new(world, point(w.size.width));
    json_array_append_new(world, point(w.size.height));
    json_object_set_new(o, "world", world);
    json_object_set_new(o, "actions", json_integer(n->numberOfRunningActions()));
    json_t* children = json_array();
    for (const Node* c : n->children()) json_array_append_new(children, nodeJson(c));
    json_object_set_new(o, "children", children);
    return o;
}

std::string serialise(json_t* j) {
    // Indent 0 keeps one line with ", " and ": " between items, as the documented form shows.
    char* s = json_dumps(j, JSON_REAL_PRECISION(15) | JSON_ENCODE_ANY);
    std::string out = s ? s : "null";
    std::free(s);
    return out;
}

}  // namespace

std::string dumpNode(const Node* node) {
    JsonPtr j(node ? nodeJson(node) : json_null());
    return serialise(j.get());
}

std::string dumpSceneGraph() {
    Scene* scene = Director::instance().runningScene();
    JsonPtr j(json_object());
    json_object_set_new(j.get(), "t", real(EventLog::instance().time(), 1e3));
    json_object_set_new(j.get(), "scene", text(scene ? Director::sceneName(scene) : std::string()));
    json_object_set_new(j.get(), "root", scene ? nodeJson(scene) : json_null());
    return serialise(j.get());
}

}  // namespace sprig
