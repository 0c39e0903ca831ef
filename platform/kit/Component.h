// platform: components, the things a window design names: each has a name, may own
// other components (destroying them with itself, newest first) and reads its
// properties and events from a design.
#pragma once

#include <string>
#include <vector>

#include "platform/design/DesignValue.h"
#include "platform/kit/Events.h"

class TComponent : public TObject {
  public:
    // The owner, when given, destroys this component with itself, newest first.
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(const std::string& name) const;

    // Window-design reading. SetProperty and SetEvent return false for a name the class
    // does not have and throw DesignValueError for a value that does not fit.
    virtual bool SetProperty(const std::string& name, const DesignValue& value);
    virtual bool SetEvent(const std::string& name, const TEventHandler& handler);
    // Takes a component that the design nests inside this one; false if it cannot.
    virtual bool AdoptChild(TComponent* child);
    // Runs once every property of the design is set.
    virtual void Loaded() {}

  protected:
    void DestroyComponents();

  private:
    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
};

// Binds a design's handler to an event slot of the given kind, or says why it cannot.
template <class E>
void BindEvent(E& slot, const TEventHandler& handler, const std::string& event) {
    if (const E* e = std::get_if<E>(&handler)) {
        slot = *e;
        return;
    }
    throw DesignValueError("handler does not take the arguments of " + event);
}
