// platform: components and their ownership.
#include "platform/kit/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
    if (owner_ != nullptr) {
        owner_->components_.push_back(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) {
        auto& list = owner_->components_;
        // A component deleted on its own leaves its owner's list, or the owner would delete it a
        // second time.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::DestroyComponents() {
    // Newest first, so that nothing outlives what it was built on.
    while (!components_.empty()) {
        // The list is read afresh each round, since a destructor may delete other components of
        // this owner. Taken off the list and with no owner, the component skips the removal in its
        // own destructor.
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
}

// Searches only the components owned directly, oldest first; of two with the same name the older
// is found.
TComponent* TComponent::FindComponent(const std::string& name) const {
    for (TComponent* c : components_) {
        if (c->Name() == name) {
            return c;
        }
    }
    return nullptr;
}

bool TComponent::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Name") {
        SetName(value.AsIdentifier());
        return true;
    }
    return false;
}

bool TComponent::SetEvent(const std::string&, const TEventHandler&) {
    return false;
}

bool TComponent::AdoptChild(TComponent*) {
    return false;
}
