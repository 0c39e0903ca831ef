// platform/design: the window-design loader: binds a design's tree (DesignTree.h) to
// components of the classes it names, to the form's published fields and to its handlers.
#include "platform/loader/DesignLoader.h"

#include <QFile>
#include <set>
#include <variant>

#include "platform/design/DesignTree.h"
#include "platform/kit/Catalogue.h"
#include "platform/kit/Exception.h"
#include "platform/kit/Form.h"
#include "platform/loader/DesignClasses.h"

namespace {

using Factory = TComponent* (*)(TComponent*);

// ForEachDesignClass calls the generic lambda once per class, so a class added to that list can be
// created here with no further change. The map's keys are the exact, case-sensitive names that a
// design must use.
std::map<std::string, Factory> MakeFactories() {
    std::map<std::string, Factory> classes;
    ForEachDesignClass([&]<class T>(const char* name) {
        // The inner lambda captures nothing, since T is part of its type, and so converts to the
        // plain function pointer Factory.
        classes[name] = [](TComponent* o) -> TComponent* { return new T(o); };
    });
    return classes;
}

// A component of the class a design names, or nullptr for a class it may not create.
TComponent* CreateComponent(const std::string& className, TComponent* owner) {
    // Built on the first call and kept for the rest of the run, so later components cost only a
    // lookup.
    static const std::map<std::string, Factory> classes = MakeFactories();
    auto it = classes.find(className);
    return it == classes.end() ? nullptr : it->second(owner);
}

// Design texts that stand in for embedded ones, keyed by the file name given to LoadDesign.
// ScopedDesign writes the map and LoadDesign reads it; being a local static, it exists from its
// first use, whichever of them comes first.
std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> overrides;
    return overrides;
}

// ---------------------------------------------------------------------------------
// Binder

class Binder {
  public:
    // Keeps references to all three arguments, so they must outlive the binder. LoadDesignText
    // uses it as a temporary within one expression.
    Binder(TForm& form, const std::string& file, const DesignBindings& b)
        : form_(form), file_(file), bindings_(b) {}

    void Bind(const DesignObject& design) {
        BindObject(design, nullptr);
        // Both tables must match the design: a published field without a component, or
        // a handler bound to no event, means a name was changed on one side only.
        for (const auto& [name, assign] : bindings_.Fields()) {
            if (assigned_.count(name) == 0) {
                Fail(design.endLine, "no component for the published field " + name);
            }
        }
        for (const auto& [name, handler] : bindings_.Handlers()) {
            if (used_.count(name) == 0) {
                Fail(design.endLine, "the handler " + name + " is bound to no event");
            }
        }
    }

  private:
    // Ends the binding at the first fault. What was created or assigned before it is not undone
    // here.
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw DesignError(file_, line, what);
    }

    // Creates the object's component (`parent` is null for the form itself), then sets
    // its properties and creates its nested objects, in file order.
    void BindObject(const DesignObject& object, TComponent* parent) {
        const int line = object.line;
        const std::string& cls = object.className;
        TComponent* component = nullptr;
        if (parent == nullptr) {
            if (cls != bindings_.FormClass()) {
                Fail(line, "the form is a " + bindings_.FormClass() + ", not a " + cls);
            }
            component = &form_;
            // Set before any member is handled, because Translated starts every context with it.
            formName_ = object.name;
        } else {
            // The form is passed as owner at every depth of nesting; the enclosing object only
            // adopts the component below.
            component = CreateComponent(cls, &form_);
            if (component == nullptr) {
                Fail(line, "unknown class " + cls);
            }
            auto field = bindings_.Fields().find(object.name);
            if (field == bindings_.Fields().end()) {
                Fail(line, "no published field " + object.name + " in " + bindings_.FormClass());
            }
            // The setter made by DesignBindings::Field casts to the field's own type: a TLabel*
            // field given a TButton becomes null and returns false.
            if (!field->second(component)) {
                Fail(line, "field " + object.name + " cannot hold a " + cls);
            }
            assigned_.insert(object.name);
            if (!parent->AdoptChild(component)) {
                Fail(line, parent->Name() + " cannot hold a " + cls);
            }
        }
        // The name must be in place before the members, since Translated reads it for a caption's
        // context and a nested object's failure message quotes it.
        component->SetName(object.name);
        for (const DesignMember& member : object.members) {
            if (const auto* child = std::get_if<DesignObject>(&member.item)) {
                BindObject(*child, component);
            } else {
                Assign(component, cls, std::get<DesignProperty>(member.item));
            }
        }
        try {
            // Runs after the object's properties are set and its nested objects are complete, so a
            // child's Loaded comes before its parent's.
            component->Loaded();
        } catch (const DesignValueError& e) {
            // A line of 0 means the error carries none of its own; the line of the object is
            // reported instead.
            Fail(e.line != 0 ? e.line : line, e.what());
        }
    }

    void Assign(TComponent* component, const std::string& cls, const DesignProperty& prop) {
        const DesignValue& value = prop.value;
        try {
            // The prefix alone decides: a name starting with "On" is looked up as an event and
            // never reaches SetProperty.
            if (prop.name.starts_with("On")) {
                auto handler = bindings_.Handlers().find(value.AsIdentifier());
                if (handler == bindings_.Handlers().end()) {
                    Fail(prop.line, "no handler " + value.text + " in " + bindings_.FormClass());
                }
                if (!component->SetEvent(prop.name, handler->second)) {
                    Fail(prop.line, "unknown event " + prop.name + " of " + cls);
                }
                // Recorded only once the event has accepted the handler. One handler may serve
                // several events; the set keeps its name once.
                used_.insert(handler->first);
            } else if (!component->SetProperty(prop.name, Translated(component, prop))) {
                Fail(prop.line, "unknown property " + prop.name + " of " + cls);
            }
        } catch (const DesignValueError& e) {
            Fail(prop.line, prop.name + ": " + e.what());
        }
    }

    // A text of the design in the player's language, looked up by the design's own names:
    // the context "<form>.<component>.<property>" ("Form1.MM_Settings.Caption") with the
    // English text. Every other value, and a text without a translation, is as written.
    DesignValue Translated(const TComponent* component, const DesignProperty& prop) const {
        // Works on a copy, as the design tree is const.
        DesignValue value = prop.value;
        if ((prop.name == "Caption" || prop.name == "Text") &&
            value.kind == DesignValue::Kind::String && !value.text.empty()) {
            // The form's own texts have no component part, as in "Form1.Caption". Enclosing
            // components are left out too, so a nested item's context is just the form, its own
            // name and the property.
            const std::string context = component == &form_
                                            ? formName_ + "." + prop.name
                                            : formName_ + "." + component->Name() + "." + prop.name;
            value.text = TranslateIn(context, value.text);
        }
        return value;
    }

    TForm& form_;
    std::string formName_;
    const std::string& file_;
    const DesignBindings& bindings_;
    // Names of the published fields filled so far, compared with the whole table at the end of
    // Bind.
    std::set<std::string> assigned_;
    std::set<std::string> used_;
};

}  // namespace

// Callers see one exception type for syntax and binding faults alike: DesignError is turned into
// Exception with its message kept.
void LoadDesignText(TForm& form, const std::string& file, const std::string& text,
                    const DesignBindings& bindings) {
    try {
        Binder(form, file, bindings).Bind(ReadDesignTree(file, text));
    } catch (const DesignError& e) {
        throw Exception(e.what());
    }
}

void LoadDesign(TForm& form, const std::string& file, const DesignBindings& bindings) {
    // An override goes through the same LoadDesignText as the embedded text, so it is checked just
    // as strictly.
    auto it = Overrides().find(file);
    if (it != Overrides().end()) {
        LoadDesignText(form, file, it->second, bindings);
        return;
    }
    // The prefix ":/" makes Qt read from the resources built into the program, not from the disk.
    QFile f(":/designs/" + QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) {
        throw Exception("cannot read the window design " + file);
    }
    QByteArray data = f.readAll();
    LoadDesignText(form, file, data.toStdString(), bindings);
}

ScopedDesign::ScopedDesign(std::string file, std::string text) : file_(std::move(file)) {
    auto& overrides = Overrides();
    // Looks up file_, because the parameter has been moved from. The earlier text must be saved
    // before the assignment below replaces it.
    if (auto it = overrides.find(file_); it != overrides.end()) {
        previous_ = std::move(it->second);
    }
    overrides[file_] = std::move(text);
}

// Scopes for the same file must end in reverse order of their creation. With text A outside and B
// inside, ending B brings back A, and ending A then erases the entry; ended the other way round, A
// would stay in the map.
ScopedDesign::~ScopedDesign() {
    if (previous_) {
        Overrides()[file_] = std::move(*previous_);
    } else {
        Overrides().erase(file_);
    }
}
