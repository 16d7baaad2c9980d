// Image buttons and the menu that dispatches touches to them.
#pragma once
#include "sprig/Scene.h"
#include "sprig/Sprite.h"

namespace sprig {

// Items store a target and selector along with enabled and selected flags. An image item keeps up
// to three child nodes, one per look, and overrides the flag setters so that the picture can
// follow the flags. The menu is a layer that takes touches and holds on to the item being tracked
// from one touch callback to the next.
class MenuItem : public Node {
public:
    static MenuItem* create(Ref* target, SelMenuHandler sel);
    bool initWithTarget(Ref* target, SelMenuHandler sel);
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    virtual void setEnabled(bool e) { m_enabled = e; }
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    // Target and selector are replaced together, because a member-function selector fits only the
    // class it was taken from.
    void setTarget(Ref* target, SelMenuHandler sel) {
        m_target = target;
        m_sel = sel;
    }
    // In the parent's space, so a touch must be converted to that space before it is compared. An
    // unscaled, unrotated 40 x 20 item at (100, 50) covers x 80 to 120 and y 40 to 60.
    Rect rect() const { return boundingBox(); }
    const char* typeName() const override { return "MenuItem"; }
    // Replaces the default of -1, which means that a node has no enabled state.
    void describe(NodeDescription& d) const override { d.enabled = m_enabled ? 1 : 0; }

    // Written straight to the field without marking the transform dirty, since a new node already
    // starts dirty.
    MenuItem() { m_anchor = {0.5f, 0.5f}; }

protected:
    // The target must outlive this item or be replaced through setTarget before it dies.
    Ref* m_target = nullptr;  // not owned, like a delegate
    SelMenuHandler m_sel = nullptr;
    bool m_enabled = true, m_selected = false;
};

// Shows its normal, selected or disabled image; passes its opacity and colour to them.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = {}, Ref* target = nullptr,
                                 SelMenuHandler sel = nullptr);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Ref* target, SelMenuHandler sel);
    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* normalImage() const { return m_normal; }
    Node* selectedImage() const { return m_selectedImg; }
    Node* disabledImage() const { return m_disabled; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    // Node's own setter stores the value on this node alone, so the images need it handed on.
    void setOpacity(uint8_t o) override;
    void setColor(Color3B c) override;
    const char* typeName() const override { return "MenuItemImage"; }
    void describe(NodeDescription& d) const override;

private:
    // slot is a reference to one of the three image pointers below, so one routine can serve all
    // three setters and update the member itself.
    void swapImage(Node*& slot, Node* n);
    void updateImagesVisibility();
    // These plain pointers hold no reference of their own; the parent's child list keeps the
    // images alive. Each is null until an image is set.
    Node* m_normal = nullptr;  // children of this item
    Node* m_selectedImg = nullptr;
    Node* m_disabled = nullptr;
};

// Targeted, priority -128, swallowing. Placed at the window centre: items are relative to it.
class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);
    // Changes the menu's own flag only; each item keeps its own enabled state.
    void setEnabled(bool e) { m_enabled = e; }
    bool isEnabled() const { return m_enabled; }
    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* t, TouchEvent* e) override;
    void touchMoved(Touch* t, TouchEvent* e) override;
    void touchEnded(Touch* t, TouchEvent* e) override;
    void touchCancelled(Touch* t, TouchEvent* e) override;
    void onExit() override;
    const char* typeName() const override { return "Menu"; }
    void describe(NodeDescription& d) const override { d.enabled = m_enabled ? 1 : 0; }

protected:
    MenuItem* itemForTouch(Touch* t) const;
    enum class State { Waiting, TrackingTouch };
    State m_state = State::Waiting;
    // Retained, so an item removed from the menu in the middle of a touch stays valid until the
    // reference is dropped.
    RefPtr<MenuItem> m_selectedItem;
    bool m_enabled = true;
};

}  // namespace sprig
