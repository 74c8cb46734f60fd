/*
 * Turns prefab and scene JSON into trees of game objects and keeps finished prefabs as templates
 * to copy. PrefabLibrary holds what outlives one file: templates, their sizes, past refusals and
 * the tuning. A FileLoader serves one file and holds its roots, waiting references, object count
 * and errors. The two call each other: a loader that meets a prefab asks the library, which starts
 * another loader one level deeper. A prefab or scene is built, has its references resolved, is
 * tuned and has its copies counted, in that order; an error on the way destroys what was built.
 */
#include "engine/data/prefab_library.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/data_path.h"
#include "engine/data/field_codec.h"
#include "engine/data/json.h"
#include "engine/data/file_line.h"
#include "engine/data/load_context.h"
#include "engine/data/read_text_file.h"


namespace brakmoor {

// "coins/gold" becomes "prefabs/coins/gold.json". Check takes the same prefix and ending off by
// hand, so the two must change together.
std::string PrefabLibrary::PrefabFile(std::string_view path) { return "prefabs/" + std::string(path) + ".json"; }

namespace {

// Picks the components that ReadComponents puts on the copiers_ list for CountCopies to go through
// once tuning is done.
bool MakesCopies(const TypeInfo& type) {
    for (const FieldInfo* field : type.fields()) {
        if (field->copies()) return true;
    }
    return false;
}

// Counts the root and everything below it: a root with two children, one of which has a child of
// its own, gives 4.
std::size_t TreeObjects(const GameObject& root) {
    std::size_t count = 1;
    const Transform& transform = *root.transform();
    for (int i = 0; i < transform.childCount(); ++i) count += TreeObjects(*transform.GetChild(i)->gameObject());
    return count;
}

}  // namespace

// Reads one file: builds its objects inert, then resolves its "@path" references.
class FileLoader final : public LoadContext {
public:
    // depth is 0 for a file asked for directly and one more than the referring file's for a nested
    // prefab. The library is held by reference and must outlive the loader.
    FileLoader(PrefabLibrary& library, std::string file, int depth) : library_(library), depth_(depth) {
        SetFile(std::move(file));
    }

    // A file that cannot be read is reported here, or handed back in unreadable for the
    // file that refers to it to report at its own line.
    bool ReadDocument(JsonValue& document, std::string* unreadable) {
        std::string text;
        std::string whyNot;
        if (ReadDataFile(library_.assetRoot() + "/" + file(), text, whyNot) != FileRead::Ok) {
            // Handed back instead of recorded, so failed() stays false and the library does not
            // put the prefab on its list of refusals.
            if (unreadable) *unreadable = whyNot;
            else AddRawError(FileLine(file(), 0, whyNot));
            return false;
        }
        return ParseDocument(text, document);
    }

    // Separate from ReadDocument for text that is already in memory, as in CheckText and the
    // tuning file. The document is left alone when parsing fails.
    bool ParseDocument(const std::string& text, JsonValue& document) {
        JsonError error;
        auto parsed = ParseJson(text, error);
        if (!parsed) {
            AddRawError(FileLine(file(), error.line, error.message));
            return false;
        }
        document = std::move(*parsed);
        return true;
    }

    GameObject* BuildPrefab(const JsonValue& document) {
        // Lookup reads paths differently in a prefab, so this must be set before the references
        // are resolved. The root must be in roots_ by then too, as Lookup starts from it.
        isPrefab_ = true;
        GameObject* root = BuildObject(document, nullptr);
        if (root) roots_.push_back(root);
        ResolveReferences();
        return root;
    }

    void BuildScene(const JsonValue& document) {
        if (!document.isObject()) {
            Error(document.line(), "a scene file is an object with an \"objects\" list");
            return;
        }
        for (const auto& [key, value] : document.members()) {
            if (key == "objects") continue;
            if (key == "name") continue;
            // Reported without stopping, so that one run can show several mistakes. The recorded
            // error still refuses the scene in the end.
            Error(value.line(), "unknown key \"" + key + "\" in a scene file");
        }
        const JsonValue* objects = document.Find("objects");
        if (!objects || !objects->isArray()) {
            Error(document.line(), "a scene file needs an \"objects\" list");
            return;
        }
        // An item that cannot be built is left out and the others are still read, for their
        // errors.
        for (const JsonValue& item : objects->items()) {
            if (GameObject* root = BuildObject(item, nullptr)) roots_.push_back(root);
        }
        ResolveReferences();
    }

    // Removes what was built, for a refused file.
    void DiscardAll() {
        World& world = Engine::Instance().world();
        // Children hang below their roots and are not listed themselves. Emptying the list
        // afterwards leaves no pointers to destroyed objects and makes a second call do nothing.
        for (GameObject* root : roots_) world.DestroyNow(*root);
        roots_.clear();
    }

    // Tuning entries of one prefab: {"type": T, "object": "child/path" (optional), fields}
    // set fields of the component T that the prefab (or that child) already has.
    void ApplyTuning(const JsonValue& entries, GameObject& root) {
        if (!entries.isArray()) {
            Error(entries.line(), "a prefab's tuning is a list of components");
            return;
        }
        for (const JsonValue& entry : entries.items()) {
            // Clears the field name left by the entry before, which would otherwise show up in
            // this entry's errors.
            SetField({});
            const JsonValue* typeName = entry.isObject() ? entry.Find("type") : nullptr;
            if (!typeName || !typeName->isString()) {
                Error(entry.line(), "a tuning entry needs a component \"type\"");
                continue;
            }
            GameObject* target = &root;
            if (const JsonValue* object = entry.Find("object")) {
                // An "object" that is not a string takes the same way out as a child that is not
                // found.
                Transform* child = object->isString() ? root.transform()->Find(object->string()) : nullptr;
                if (!child) {
                    Error(object->line(), "no object \"" + (object->isString() ? object->string() : "") +
                                              "\" in the prefab");
                    continue;
                }
                target = child->gameObject();
            }
            const TypeInfo* type = TypeRegistry::Global().Find(typeName->string());
            Component* component = nullptr;
            // Takes the first component whose TypeInfo is the very same object. An unknown type
            // name skips the loop and ends in the same error as a component the prefab lacks.
            for (int i = 0; type && i < target->componentCount() && !component; ++i) {
                if (&target->GetComponentAt(i)->GetType() == type) component = target->GetComponentAt(i);
            }
            if (!component) {
                Error(typeName->line(), "the prefab has no component \"" + typeName->string() + "\" to tune");
                continue;
            }
            // "object" has done its work above; without the skip it would be looked up as a field
            // of the component.
            ReadFields(entry, *type, *component, "object");
        }
        SetField({});
    }

    // {"Type": {fields}}: the fields of every component of that type in the tree.
    void TuneByType(const JsonValue& byType, GameObject& object) {
        // Goes through this object's components and then down into its children. In contrast to
        // ApplyTuning, it changes each component of a type and not just the first.
        for (int i = 0; i < object.componentCount(); ++i) {
            Component* component = object.GetComponentAt(i);
            const JsonValue* fields = byType.Find(component->GetType().name());
            // The table is shared by all trees, so a component type without an entry in it is
            // normal.
            if (!fields) continue;
            if (!fields->isObject()) {
                Error(fields->line(), "a component's tuning is an object of fields");
                continue;
            }
            ReadFields(*fields, component->GetType(), *component);
        }
        Transform* transform = object.transform();
        for (int i = 0; i < transform->childCount(); ++i) TuneByType(byType, *transform->GetChild(i)->gameObject());
        SetField({});
    }

    std::vector<GameObject*>& roots() { return roots_; }
    // Copies of prefabs placed in this file, with the prefab each came from.
    const std::vector<std::pair<GameObject*, std::string>>& placed() const { return placed_; }

    void DeferReference(std::string_view path, int line, void* slot, Resolver resolve) override {
        // The slot is a bare address, so what it points into must stay where it is until
        // ResolveReferences has run. The field name is copied because reading moves on to other
        // fields before then.
        references_.push_back({std::string(path), line, field(), slot, resolve});
    }

    // The way in for fields that refer to a prefab. They get the library's template itself: it is
    // neither handed over nor added to this file's object count.
    GameObject* LoadPrefab(std::string_view path, int line) override {
        bool fresh = false;
        return LoadPrefab(path, line, fresh);
    }

    // The objects this file has made so far, prefab copies included.
    std::size_t objectCount() const { return objects_; }

private:
    // A prefab a copy of which is placed here. One read for the first time it is placed
    // is handed over whole instead of copied, so a chain of nested prefabs costs each
    // object once; a second placement keeps it as a template and copies it.
    GameObject* PlacePrefab(std::string_view path, int line, bool& owned) {
        bool fresh = false;
        GameObject* source = LoadPrefab(path, line, fresh);
        // The order of the tests matters, since HandOverOnFirstPlacement changes the library's
        // records. For a prefab placed three times, the first placement reads the file and takes
        // the tree, the second reads it again and copies the template that now stays, and the
        // third just copies.
        owned = source && fresh && library_.HandOverOnFirstPlacement(path);
        return source;
    }

    // Counts `count` more objects; false (and the file refused) past the cap.
    bool Expand(std::size_t count, int line, std::string_view prefab, std::string_view copies = {}) {
        // Once a file is past the cap, later calls fail quietly, so the error is given once and
        // not for each further object.
        if (overCap_) return false;
        // count is compared on its own first, so that the sum cannot wrap round. With a cap of 100
        // and 90 objects counted, 10 more pass and 11 are refused.
        if (count <= PrefabLibrary::kMaxObjects && objects_ + count <= PrefabLibrary::kMaxObjects) {
            objects_ += count;
            return true;
        }
        overCap_ = true;
        std::string chain = library_.LoadingChain();
        // The files being loaded come first and the prefab being placed last: loading "a" and "b"
        // while placing "c" gives "a -> b -> c".
        if (!prefab.empty()) chain += (chain.empty() ? "" : " -> ") + std::string(prefab);
        Error(line, std::string(copies) + "expands to more than " + std::to_string(PrefabLibrary::kMaxObjects) +
                        " objects" + (chain.empty() ? std::string() : " through the prefabs " + chain));
        return false;
    }

public:
    // The copies that components of this file make of a prefab as they wake (a pool's
    // fill) count against the cap too, with the values tuning left; false past it.
    bool CountCopies() {
        // Lists just the components described in this file. Copies made inside a nested prefab
        // were counted when that prefab was loaded and are part of its recorded size.
        for (const auto& [component, line] : copiers_) {
            const TypeInfo& type = component->GetType();
            for (const FieldInfo* field : type.fields()) {
                if (!field->copies()) continue;
                // Both values are read from the component and not from the JSON, so a default that
                // the file does not mention counts as well.
                const GameObject* prefab = field->CopiedPrefab(component);
                const int64_t count = field->ReadCount(component);
                if (!prefab || count <= 0) continue;
                // A count of 20 with a prefab of 3 objects adds 60 to the total.
                const std::size_t each = library_.ExpandedSize(*prefab);
                SetField(type.name() + "." + field->name);
                // Ends in "the file " because Expand carries on with "expands to more than ...".
                const std::string what = "with " + std::to_string(count) + " copies of " + std::to_string(each) +
                                         (each == 1 ? " object" : " objects") + " the file ";
                if (!Expand(static_cast<std::size_t>(count) * each, line, {}, what)) return false;
            }
        }
        SetField({});
        return true;
    }

private:

    GameObject* LoadPrefab(std::string_view path, int line, bool& fresh) {
        // The cycle, nesting and path tests come before the library is asked, so these refusals
        // are reported at the line of the reference and do not go on the prefab's own list of
        // failures.
        if (const std::string cycle = library_.CycleThrough(path); !cycle.empty()) {
            Error(line, "prefab reference cycle: " + cycle);
            return nullptr;
        }
        // Each level of nesting is a level of the loader's own recursion.
        if (depth_ + 1 > PrefabLibrary::kMaxNesting) {
            Error(line, "prefab \"" + std::string(path) + "\" nests deeper than " +
                            std::to_string(PrefabLibrary::kMaxNesting) + " prefabs inside each other");
            return nullptr;
        }
        std::string whyNot;
        if (!DataPathInside(path, whyNot)) {
            Error(line, "prefab \"" + std::string(path) + "\": " + whyNot);
            return nullptr;
        }
        std::vector<std::string> nested;
        std::string unreadable;
        GameObject* root = library_.LoadPrefab(std::string(path), nested, depth_ + 1, &unreadable, &fresh);
        // These lines already name their file and line. Adding them makes this loader fail as
        // well, so an error deep in a chain of prefabs refuses each file above it.
        for (auto& error : nested) AddRawError(std::move(error));
        if (!unreadable.empty()) {
            Error(line, "prefab \"" + std::string(path) + "\" cannot be read: " + PrefabLibrary::PrefabFile(path) + ": " +
                            unreadable);
        } else if (!root && nested.empty()) {
            // A null root without a reason must still leave an error, or this file would count as
            // loaded with an object absent.
            Error(line, "prefab \"" + std::string(path) + "\" cannot be used");
        }
        return root;
    }

private:
    // An "@path" waiting for the objects of the file to exist, with what is needed to report it at
    // its own line and field.
    struct Reference {
        std::string path;
        int line;
        std::string field;
        void* slot;
        Resolver resolve;
    };

    // Makes the object, or places its prefab, and then lays the description's own keys, components
    // and children over it. Null means that nothing is left to use. A mistake in a key, a
    // component or a child is reported, but the object is still returned, so that the rest gets
    // read.
    GameObject* BuildObject(const JsonValue& description, Transform* parent) {
        SetField({});
        if (!description.isObject()) {
            Error(description.line(), std::string("an object description must be an object, not ") +
                                          JsonValue::KindName(description.kind()));
            return nullptr;
        }
        static constexpr std::string_view kKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                                     "rotation", "scale", "components", "children", "prefab"};
        for (const auto& [key, value] : description.members()) {
            bool known = false;
            for (std::string_view k : kKeys) known = known || key == k;
            if (!known) Error(value.line(), "unknown key \"" + key + "\" in an object");
        }

        World& world = Engine::Instance().world();
        GameObject* object = nullptr;
        if (const JsonValue* prefab = description.Find("prefab")) {
            if (!prefab->isString()) {
                Error(prefab->line(), "\"prefab\" must be a prefab path");
                return nullptr;
            }
            bool owned = false;
            GameObject* source = PlacePrefab(prefab->string(), prefab->line(), owned);
            if (!source) return nullptr;
            // The cap is tested before Clone, so a refused expansion makes no copy. A tree that is
            // handed over stops being a template, so its size record is taken out with it.
            if (!Expand(owned ? library_.TakeSize(*source) : library_.SizeOf(*source), prefab->line(), prefab->string())) {
                // An owned tree has left the library's templates and is not in roots_ yet, so
                // nothing else would destroy it.
                if (owned) world.DestroyNow(*source);
                return nullptr;
            }
            object = owned ? source : world.Clone(*source, kTemplateScene);
            // Noted for handed-over trees as well as for clones, since LoadScene gives both their
            // prefab's own tuning again.
            placed_.push_back({object, prefab->string()});
        } else {
            if (!Expand(1, description.line(), {})) return nullptr;
            object = world.NewObject("GameObject", kTemplateScene);
        }
        if (parent) object->transform()->SetParent(parent, false);

        ReadObjectKeys(description, *object);
        if (const JsonValue* components = description.Find("components")) ReadComponents(*components, *object);
        if (const JsonValue* children = description.Find("children")) {
            if (!children->isArray()) {
                Error(children->line(), "\"children\" must be a list of objects");
            } else {
                // The result is not needed: a child was attached to its parent as it was built,
                // and just the top objects go into roots_.
                for (const JsonValue& child : children->items()) BuildObject(child, object->transform());
            }
        }
        return object;
    }

    // A key that is absent leaves the object as it is, so a placed prefab keeps its own name,
    // layer or pose unless the description overrides it.
    void ReadObjectKeys(const JsonValue& description, GameObject& object) {
        if (const JsonValue* name = description.Find("name")) {
            if (name->isString()) object.SetName(name->string());
            else Error(name->line(), "\"name\" must be a string");
        }
        if (const JsonValue* tag = description.Find("tag")) {
            if (tag->isString()) object.SetTag(tag->string());
            else Error(tag->line(), "\"tag\" must be a string");
        }
        if (const JsonValue* layer = description.Find("layer")) ReadLayer(*layer, object);
        if (const JsonValue* active = description.Find("active")) {
            bool value = true;
            // Names the key for errors that Load reports through this context. The value is used
            // only when Load succeeds.
            SetField("active");
            if (FieldTraits<bool>::Load(*active, value, *this)) object.SetActive(value);
            SetField({});
        }
        Transform& transform = *object.transform();
        if (const JsonValue* position = description.Find("position")) {
            Vector3 value;
            SetField("position");
            // The pose is set as local values, so that of a child is relative to its parent.
            if (FieldTraits<Vector3>::Load(*position, value, *this)) transform.SetLocalPosition(value);
        }
        if (const JsonValue* rotation = description.Find("rotation")) {
            Quaternion value;
            SetField("rotation");
            if (FieldTraits<Quaternion>::Load(*rotation, value, *this)) transform.SetLocalRotation(value);
        }
        if (const JsonValue* scale = description.Find("scale")) {
            Vector3 value;
            SetField("scale");
            if (FieldTraits<Vector3>::Load(*scale, value, *this)) transform.SetLocalScale(value);
        }
        SetField({});
    }

    // Accepts a name that Layers knows or a whole number: 0 and 31 pass, while 32 and 2.5 are
    // refused.
    void ReadLayer(const JsonValue& layer, GameObject& object) {
        if (layer.isString()) {
            const int index = Layers::Instance().NameToLayer(layer.string());
            if (index < 0) {
                Error(layer.line(), "unknown layer \"" + layer.string() + "\"");
                return;
            }
            object.SetLayer(index);
            return;
        }
        const auto index = layer.integer();
        if (!index || *index < 0 || *index > 31) {
            Error(layer.line(), "\"layer\" must be a layer name or a number from 0 to 31");
            return;
        }
        object.SetLayer(static_cast<int>(*index));
    }

    void ReadComponents(const JsonValue& list, GameObject& object) {
        if (!list.isArray()) {
            Error(list.line(), "\"components\" must be a list");
            return;
        }
        for (const JsonValue& description : list.items()) {
            SetField({});
            if (!description.isObject()) {
                Error(description.line(), "a component must be an object with a \"type\"");
                continue;
            }
            const JsonValue* typeName = description.Find("type");
            if (!typeName || !typeName->isString()) {
                Error(description.line(), "a component needs a \"type\" name");
                continue;
            }
            const TypeInfo* type = TypeRegistry::Global().Find(typeName->string());
            if (!type) {
                Error(typeName->line(), "unknown component \"" + typeName->string() + "\"");
                continue;
            }
            Component* component = nullptr;
            // A placed prefab may already have this component. Its fields are then changed in
            // place and no second one is added; a type listed twice also ends up in one component.
            for (int i = 0; i < object.componentCount() && !component; ++i) {
                if (&object.GetComponentAt(i)->GetType() == type) component = object.GetComponentAt(i);
            }
            if (type->name() == "Transform") {
                Error(typeName->line(), "the transform is set with position, rotation and scale");
                continue;
            }
            if (!component) component = object.AddComponent(*type);
            if (!component) {
                Error(typeName->line(), "component \"" + type->name() + "\" cannot be created");
                continue;
            }
            ReadFields(description, *type, *component);
            if (MakesCopies(*type)) copiers_.push_back({component, typeName->line()});
        }
        SetField({});
    }

    // Shared by building and by both kinds of tuning. A field that fails is reported and the next
    // key is still read, so a component may end up partly filled, and it is the recorded error
    // that gets the tree refused or destroyed.
    void ReadFields(const JsonValue& description, const TypeInfo& type, Component& component,
                    std::string_view alsoSkip = {}) {
        for (const auto& [key, value] : description.members()) {
            if (key == "type" || (!alsoSkip.empty() && key == alsoSkip)) continue;
            SetField(type.name() + "." + key);
            // Handled apart because it goes through SetEnabled and not through the type's list of
            // fields.
            if (key == "enabled") {
                bool enabled = true;
                if (FieldTraits<bool>::Load(value, enabled, *this)) component.SetEnabled(enabled);
                continue;
            }
            const FieldInfo* field = type.FindField(key);
            if (!field) {
                Error(value.line(), "unknown field");
                continue;
            }
            // The codec writes straight into the component, at the address that access returns.
            const bool loaded = field->codec->Load(value, field->access(&component), *this);
            if (loaded && field->counted()) CheckCount(*field, value, component);
        }
    }

    // A count outside its range would reserve or make that many things (a negative one
    // throws from reserve), so the file is refused instead.
    void CheckCount(const FieldInfo& field, const JsonValue& value, Component& component) {
        // Read back from the component, so this must run after the field has loaded. Both ends of
        // the range are allowed.
        const int64_t count = field.ReadCount(&component);
        if (count >= field.minCount && count <= field.maxCount) return;
        Error(value.line(), "the count " + std::to_string(count) + " is outside its range " + std::to_string(field.minCount) +
                                " to " + std::to_string(field.maxCount));
    }

    // In a prefab the whole path is searched below the root, and an empty path means the root
    // itself. In a scene the first step names a root: "Level/Door/Hinge" looks for "Door/Hinge"
    // below the root "Level".
    GameObject* Lookup(std::string_view path) const {
        if (isPrefab_) {
            if (roots_.empty()) return nullptr;
            if (path.empty()) return roots_.front();
            Transform* found = roots_.front()->transform()->Find(path);
            return found ? found->gameObject() : nullptr;
        }
        // Without a slash, substr with npos takes the whole path as the root's name.
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots_) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            // Roots may share a name, so when this one lacks the child, the search goes on to the
            // next.
            if (Transform* found = root->transform()->Find(path.substr(slash + 1))) return found->gameObject();
        }
        return nullptr;
    }

    // Runs after the whole file is built, so a reference may point to an object described further
    // down. A failed one is reported and the others are still resolved.
    void ResolveReferences() {
        for (const Reference& reference : references_) {
            SetField(reference.field);
            GameObject* target = Lookup(reference.path);
            if (!target) {
                Error(reference.line, "no object at \"@" + reference.path + "\" in this file");
                continue;
            }
            std::string whyNot;
            if (!reference.resolve(reference.slot, *target, whyNot)) {
                Error(reference.line, "\"@" + reference.path + "\" " + whyNot);
            }
        }
        references_.clear();
        SetField({});
    }

    PrefabLibrary& library_;
    int depth_;
    // Objects made so far and, after CountCopies, the copies that components will make as they
    // wake.
    std::size_t objects_ = 0;
    bool overCap_ = false;
    bool isPrefab_ = false;
    std::vector<GameObject*> roots_;
    std::vector<std::pair<GameObject*, std::string>> placed_;
    std::vector<Reference> references_;
    // Components that make copies of a prefab, with the line that names each.
    std::vector<std::pair<Component*, int>> copiers_;
};

// Gives the chain when path is among the prefabs being loaded, and an empty string otherwise. With
// "a" and "b" loading, asking for "a" gives "a -> b -> a". The chain starts at the outermost
// prefab, even where the loop itself begins further in.
std::string PrefabLibrary::CycleThrough(std::string_view path) const {
    bool found = false;
    for (const std::string& loading : loading_) found = found || loading == path;
    if (!found) return {};
    std::string chain;
    for (const std::string& step : loading_) chain += step + " -> ";
    return chain + std::string(path);
}

PrefabLibrary::PrefabLibrary(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

PrefabLibrary::~PrefabLibrary() = default;  // templates are world objects; the world frees them

GameObject* PrefabLibrary::Get(std::string_view path, std::vector<std::string>& errors) {
    std::string whyNot;
    if (!DataPathInside(path, whyNot)) {
        errors.push_back(FileLine(PrefabFile(path), 0, whyNot));
        return nullptr;
    }
    // With no place to hand a read failure back to, the loader reports it as an error of the
    // prefab's own file.
    return LoadPrefab(std::string(path), errors, 0, nullptr);
}

GameObject* PrefabLibrary::LoadPrefab(const std::string& path, std::vector<std::string>& errors, int depth,
                                      std::string* unreadable, bool* fresh) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        // A null entry is left by a prefab that could not be read and whose reason went back
        // through unreadable. It is tried again, so that the next file to refer to it gets a
        // reason for its own line.
        if (it->second) return it->second;
    }
    // A prefab that failed once fails again: its errors were given, and reading it anew for
    // every copy of a refused tree would cost each copy a whole refused expansion.
    if (const auto refused = failed_.find(path); refused != failed_.end()) {
        errors.insert(errors.end(), refused->second.begin(), refused->second.end());
        return nullptr;
    }
    // Set once neither a template nor an earlier refusal answers the call, which tells PlacePrefab
    // that no one else shares the tree yet.
    if (fresh) *fresh = true;
    if (const std::string cycle = CycleThrough(path); !cycle.empty()) {
        errors.push_back(FileLine(PrefabFile(path), 1, "prefab reference cycle: " + cycle));
        return nullptr;
    }
    // On the list just while the file is being read and built, which is when nested loads ask
    // about cycles. It comes off before the early returns below, so a refused prefab does not stay
    // listed as loading.
    loading_.push_back(path);
    FileLoader loader(*this, PrefabFile(path), depth);
    JsonValue document;
    GameObject* root = nullptr;
    if (loader.ReadDocument(document, unreadable)) root = loader.BuildPrefab(document);
    loading_.pop_back();
    for (const std::string& error : loader.errors()) errors.push_back(error);
    if (loader.failed()) {
        loader.DiscardAll();
        // The loader's errors include those of nested prefabs, so a later request gets the full
        // list again.
        failed_[path] = loader.errors();
        return nullptr;
    }
    // Tuning comes first because it can change the counts that CountedCopies reads. before marks
    // where the new errors start, so that the caller's earlier ones are not remembered as this
    // prefab's.
    if (const std::size_t before = errors.size();
        root && (!Tune(&path, std::span<GameObject* const>(&root, 1), errors) || !CountedCopies(loader, errors))) {
        loader.DiscardAll();
        failed_[path].assign(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end());
        return nullptr;
    }
    templates_[path] = root;
    // Taken after the copies were counted, so placing this prefab elsewhere costs its waking
    // copies too.
    if (root) sizes_[root] = loader.objectCount();
    return root;
}

std::size_t PrefabLibrary::TemplateObjects() const {
    std::size_t total = 0;
    for (const auto& [root, size] : sizes_) total += size;
    return total;
}

// Pointers to templates given out earlier are no longer valid after this. The sizes are keyed by
// the address of a root and must go with the trees, or a new object at an old address would take
// over a stale size. Refused prefabs are read anew afterwards, while the tuning stays as read.
void PrefabLibrary::ForgetTemplates() {
    World& world = Engine::Instance().world();
    for (auto& [path, root] : templates_) {
        if (root) world.DestroyNow(*root);
    }
    templates_.clear();
    sizes_.clear();
    placedOnce_.clear();
    failed_.clear();
}

std::string PrefabLibrary::LoadingChain() const {
    std::string chain;
    for (const std::string& step : loading_) chain += (chain.empty() ? "" : " -> ") + step;
    return chain;
}

bool PrefabLibrary::HandOverOnFirstPlacement(std::string_view path) {
    // emplace reports whether the path is new, so a second placement stops here and the template
    // stays for copying.
    if (!placedOnce_.emplace(path).second) return false;
    const auto it = templates_.find(path);
    if (it == templates_.end()) return false;
    // The tree now belongs to the file that places it; left here, ForgetTemplates would destroy it
    // a second time. Its size stays on record until TakeSize collects it.
    templates_.erase(it);
    return true;
}

bool PrefabLibrary::CountedCopies(FileLoader& loader, std::vector<std::string>& errors) {
    const std::size_t before = loader.errors().size();
    if (loader.CountCopies()) return true;
    // Adds just the errors that CountCopies made, as the callers have already copied the earlier
    // ones.
    errors.insert(errors.end(), loader.errors().begin() + static_cast<std::ptrdiff_t>(before), loader.errors().end());
    return false;
}

std::size_t PrefabLibrary::ExpandedSize(const GameObject& prefab) const {
    const auto it = sizes_.find(&prefab);
    // Without a record the tree is counted object by object, which leaves out copies that its
    // components would make.
    return it == sizes_.end() ? TreeObjects(prefab) : it->second;
}

std::size_t PrefabLibrary::SizeOf(const GameObject& root) const {
    const auto it = sizes_.find(&root);
    return it == sizes_.end() ? 1 : it->second;
}

// Reads the size before erasing the record, for a root that is about to stop being a template.
std::size_t PrefabLibrary::TakeSize(const GameObject& root) {
    const std::size_t size = SizeOf(root);
    sizes_.erase(&root);
    return size;
}

// Reads the tuning file on the first call and answers from memory after that. Its errors are
// repeated to each caller, so a broken tuning file keeps refusing prefabs and scenes.
const JsonValue* PrefabLibrary::TuningDocument(std::vector<std::string>& errors) {
    if (!tuningRead_) {
        tuningRead_ = true;
        std::string text;
        std::string whyNot;
        const FileRead read = ReadDataFile(assetRoot_ + "/" + kTuningFile, text, whyNot);
        // A result that is neither Refused nor Ok adds no error. The document then stays null,
        // which Tune takes as nothing to tune.
        if (read == FileRead::Refused) tuningErrors_.push_back(FileLine(kTuningFile, 0, whyNot));
        if (read == FileRead::Ok) {
            FileLoader reader(*this, kTuningFile, 0);
            JsonValue document;
            if (reader.ParseDocument(text, document)) {
                bool valid = document.isObject();
                if (valid) {
                    for (const auto& [key, value] : document.members()) {
                        // Other keys and values that are not objects are refused. An empty object
                        // passes, since both parts are optional.
                        valid = valid && (key == "prefabs" || key == "components") && value.isObject();
                    }
                }
                if (valid) {
                    tuning_ = std::make_unique<JsonValue>(std::move(document));
                } else {
                    tuningErrors_.push_back(FileLine(
                        kTuningFile, document.line(),
                        "the tuning file is an object with a \"prefabs\" object and a \"components\" object"));
                }
            }
            for (const std::string& error : reader.errors()) tuningErrors_.push_back(error);
        }
    }
    for (const std::string& error : tuningErrors_) errors.push_back(error);
    return tuningErrors_.empty() ? tuning_.get() : nullptr;
}

bool PrefabLibrary::Tune(const std::string* prefabPath, std::span<GameObject* const> roots,
                         std::vector<std::string>& errors,
                         std::span<const std::pair<GameObject*, std::string>> placed) {
    const size_t before = errors.size();
    const JsonValue* tuning = TuningDocument(errors);
    // Null means either a broken tuning file or none. Just the first adds errors, so the count
    // tells them apart.
    if (errors.size() != before) return false;
    if (!tuning) return true;
    FileLoader tuner(*this, kTuningFile, 0);
    // Every component of a type first, then the one prefab's own entries, which win.
    if (const JsonValue* byType = tuning->Find("components")) {
        for (GameObject* root : roots) tuner.TuneByType(*byType, *root);
    }
    const JsonValue* prefabs = tuning->Find("prefabs");
    const JsonValue* entries = prefabs && prefabPath ? prefabs->Find(*prefabPath) : nullptr;
    // Scenes pass no prefab path, so entries is null for them and their placed copies are handled
    // below.
    if (entries && !roots.empty()) tuner.ApplyTuning(*entries, *roots.front());
    // A copy placed in a scene keeps its prefab's own tuning over the by-type values.
    for (const auto& [copy, path] : placed) {
        if (const JsonValue* own = prefabs ? prefabs->Find(path) : nullptr) tuner.ApplyTuning(*own, *copy);
    }
    for (const std::string& error : tuner.errors()) errors.push_back(error);
    return !tuner.failed();
}

bool PrefabLibrary::CheckTuning(std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const JsonValue* tuning = TuningDocument(errors);
    const JsonValue* prefabs = tuning ? tuning->Find("prefabs") : nullptr;
    if (!prefabs) return errors.size() == before;
    for (const auto& [path, entries] : prefabs->members()) {
        std::string text;
        std::string whyNot;
        if (!DataPathInside(path, whyNot)) {
            errors.push_back(FileLine(kTuningFile, entries.line(), "prefab \"" + path + "\": " + whyNot));
            continue;
        }
        // Tried first, so that an entry for a prefab that cannot be read is reported at its line
        // in the tuning file.
        if (!ReadTextFile(assetRoot_ + "/" + PrefabFile(path), text)) {
            errors.push_back(FileLine(kTuningFile, entries.line(), "no prefab \"" + path + "\" to tune"));
            continue;
        }
        // Loading a prefab applies its tuning, so mistakes in the entries come out here. The
        // result itself is not needed.
        LoadPrefab(path, errors, 0, nullptr);
    }
    return errors.size() == before;
}

bool PrefabLibrary::LoadScene(const std::string& file, std::vector<GameObject*>& roots,
                              std::vector<std::string>& errors) {
    FileLoader loader(*this, file, 0);
    JsonValue document;
    if (loader.ReadDocument(document, nullptr)) loader.BuildScene(document);
    for (const std::string& error : loader.errors()) errors.push_back(error);
    // The order counts: a scene that failed to build is not tuned, and copies are counted with the
    // tuned values. roots is written only after all three have passed.
    if (loader.failed() || !Tune(nullptr, loader.roots(), errors, loader.placed()) || !CountedCopies(loader, errors)) {
        loader.DiscardAll();
        return false;
    }
    roots = loader.roots();
    return true;
}

bool PrefabLibrary::CheckText(const std::string& file, const std::string& text, std::vector<std::string>& errors) {
    FileLoader loader(*this, file, 0);
    JsonValue document;
    if (loader.ParseDocument(text, document)) {
        // The text may come without a telling file name, so an "objects" key is what marks a
        // scene; anything else is built as a prefab.
        if (document.isObject() && document.Find("objects")) {
            loader.BuildScene(document);
        } else {
            loader.BuildPrefab(document);
        }
    }
    if (!loader.failed()) loader.CountCopies();
    for (const std::string& error : loader.errors()) errors.push_back(error);
    // The objects are built just to find errors. Destroying them leaves the error list alone, so
    // failed() still gives the right answer below.
    loader.DiscardAll();
    return !loader.failed();
}

bool PrefabLibrary::Check(const std::string& file, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    if (file == kTuningFile) {
        CheckTuning(errors);
    } else if (file.starts_with("prefabs/") && file.ends_with(".json")) {
        // Takes off the 8 characters of "prefabs/" and the 5 of ".json": "prefabs/coin.json" has
        // 17, which leaves the 4 of "coin".
        const std::string path = file.substr(8, file.size() - 8 - 5);
        LoadPrefab(path, errors, 0, nullptr);
        // Each template holds its nested prefabs whole, so keeping every one a check has
        // read would cost the square of a long chain; past a budget the check starts afresh.
        if (TemplateObjects() > kCheckTemplateObjects) ForgetTemplates();
    } else {
        std::vector<GameObject*> roots;
        if (LoadScene(file, roots, errors)) {
            World& world = Engine::Instance().world();
            // LoadScene hands its objects to the caller when it succeeds, so a check has to
            // destroy them itself.
            for (GameObject* root : roots) world.DestroyNow(*root);
        }
    }
    return errors.size() == before;
}

}  // namespace brakmoor
