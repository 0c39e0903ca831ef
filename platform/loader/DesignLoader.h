// platform/design: the loader of window designs (resources/designs/, in the format that
// DesignTree.h reads). It creates each component by class name, in file order (which is
// also the stacking order), sets its properties, stores it in the form's published field
// of its name and binds each event to the form's handler of that name.
// The whole text is read first, so a fault of its syntax is found before any component
// is made; then every name and value must resolve. The first fault raises an Exception
// naming the file and the line.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/kit/Control.h"

class TForm;

// The form class's explicit tables of published fields and handlers.
class DesignBindings {
  public:
    explicit DesignBindings(std::string formClass) : formClass_(std::move(formClass)) {}

    template <class T>
    void Field(const std::string& name, T*& slot) {
        fields_[name] = [&slot](TComponent* c) {
            slot = dynamic_cast<T*>(c);
            return slot != nullptr;
        };
    }

    template <class F, class... A>
    void Handler(const std::string& name, F* form, void (F::*method)(A...)) {
        using Call = std::function<void(A...)>;
        static_assert(std::is_same_v<Call, TNotifyEvent> || std::is_same_v<Call, TMouseEvent> ||
                          std::is_same_v<Call, TKeyEvent> || std::is_same_v<Call, TCloseEvent>,
                      "a handler takes the arguments of one of the event kinds");
        handlers_.emplace(name, TEventHandler(Call([form, method](A... args) {
                              (form->*method)(std::forward<A>(args)...);
                          })));
    }

    const std::string& FormClass() const { return formClass_; }
    const std::map<std::string, std::function<bool(TComponent*)>>& Fields() const {
        return fields_;
    }
    const std::map<std::string, TEventHandler>& Handlers() const { return handlers_; }

  private:
    std::string formClass_;
    std::map<std::string, std::function<bool(TComponent*)>> fields_;
    std::map<std::string, TEventHandler> handlers_;
};

// Builds the form from the embedded design resources/designs/<file>.
void LoadDesign(TForm& form, const std::string& file, const DesignBindings& bindings);

// Builds the form from a design text; `file` names it in messages.
void LoadDesignText(TForm& form, const std::string& file, const std::string& text,
                    const DesignBindings& bindings);

// Tests: while one lives, LoadDesign reads `text` in place of the embedded design of
// that name; its end gives back what LoadDesign read before.
class ScopedDesign {
  public:
    ScopedDesign(std::string file, std::string text);
    ~ScopedDesign();
    ScopedDesign(const ScopedDesign&) = delete;
    ScopedDesign& operator=(const ScopedDesign&) = delete;

  private:
    std::string file_;
    std::optional<std::string> previous_;
};
