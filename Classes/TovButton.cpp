/*
 * Builds menus from one item or from an array's items, and lays out their children in a row or
 * column. Both builders collect the items in a vector and initialise the menu from it. The align
 * methods work on the children present at the time of the call, so run them again after adding or
 * rescaling one.
 */
#include "TovButton.h"

#include <vector>

#include "TovArray.h"

using namespace sprig;

// The trailing lists of btnAdd are never read: only the first item goes into the menu.
TovButton* TovButton::withItem(MenuItem* item, Node* parent) {
    auto* m = new TovButton();
    std::vector<MenuItem*> items;
    if (item) items.push_back(item);
    m->initWithArray(items);
    m->autorelease();
    if (parent) parent->addChild(m);
    return m;
}

TovButton* TovButton::btnAdd(MenuItem* item, Node* parent, float x, float y, ...) {
    TovButton* m = withItem(item, nullptr);
    m->setPosition(x, y);
    if (parent) parent->addChild(m);
    return m;
}

TovButton* TovButton::btnAdd(MenuItem* item, Node* parent, ...) { return withItem(item, parent); }

TovButton* TovButton::btnAdd(Node* parent, MenuItem* item, ...) { return withItem(item, parent); }

TovButton* TovButton::btnAddWithArray(TovArray* array) {
    auto* m = new TovButton();
    std::vector<MenuItem*> items;
    if (array)
        for (const auto& o : array->objects())
            if (auto* it = dynamic_cast<MenuItem*>(o.get())) items.push_back(it);
    m->initWithArray(items);
    m->autorelease();
    return m;
}

// Starting the sum at -p cancels the padding counted after the last child. Widths 40 and 60 with p
// 10 total 110, so x starts at -55 and the children land at -35 and 25.
void TovButton::alignItemsHorizontallyWithPadding(float p) {
    if (m_children.empty()) return;
    float width = -p;
    for (Node* c : m_children) width += c->contentSize().width * c->scaleX() + p;
    float x = -width / 2.0f;
    for (Node* c : m_children) {
        float w = c->contentSize().width * c->scaleX();
        c->setPosition(x + w / 2.0f, 0);
        x += w + p;
    }
}

// The first child gets the largest y: two heights of 20 with p 10 give 15 and -15.
void TovButton::alignItemsVerticallyWithPadding(float p) {
    if (m_children.empty()) return;
    float height = -p;
    for (Node* c : m_children) height += c->contentSize().height * c->scaleY() + p;
    float y = height / 2.0f;
    for (Node* c : m_children) {
        float h = c->contentSize().height * c->scaleY();
        c->setPosition(0, y - h / 2.0f);
        y -= h + p;
    }
}
