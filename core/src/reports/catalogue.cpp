// The report catalogue, read once from its checked data text.
#include "vorlane/reports/catalogue.hpp"

#include <algorithm>
#include <unordered_map>

namespace vorlane::reports {
namespace internal {
// Turns the catalogue's data text into templates and value sets, and answers lookups on them. The
// first call to any lookup parses the text; later calls share the same unchanging tables, so the
// pointers and references handed out stay valid for the rest of the program. Templates refer by
// name to shared options and value sets, which are resolved while loading, so callers get complete
// descriptors. Two further functions work out a template's starting values and write a descriptor
// as JSON.
std::string_view reportCatalogueDataText();
}  // namespace internal

namespace {

// The index maps store positions in the vectors, not pointers, because the vectors grow while
// loading and may move their elements.
struct Tables {
  std::vector<TemplateDescriptor> templates;
  std::vector<ValueSet> valueSets;
  std::unordered_map<std::string, std::size_t> templateIndex;
  std::unordered_map<std::string, std::size_t> valueSetIndex;
};

// A text member the generator checked (absent or not a text: a build fault, thrown).
std::string stringMember(const Value& v, std::string_view name) { return member(v, name).get<std::string>(); }

// If loading throws, the static stays uninitialised and the next call tries again. The order
// inside matters: options and value sets must be ready before the templates that name them.
const Tables& tables() {
  static const Tables loaded = [] {
    Tables t;
    // The text was checked when it was generated; a parse failure here is a build fault.
    const std::string_view data = internal::reportCatalogueDataText();
    const Value root = Value::parse(data.begin(), data.end());
    std::unordered_map<std::string, TemplateParameter> options;
    for (const Value& o : root.at("documentOptions")) {
      TemplateParameter p;
      p.key = stringMember(o, "key");
      p.label = stringMember(o, "label");
      p.type = "boolean";
      if (hasMember(o, "help")) p.help = stringMember(o, "help");
      if (hasMember(o, "defaultParameterName")) p.defaultParameterName = stringMember(o, "defaultParameterName");
      p.defaultValue = o.at("defaultValue");
      options.emplace(p.key, std::move(p));
    }
    for (const Value& v : root.at("valueSets")) {
      ValueSet set;
      set.name = stringMember(v, "name");
      set.report = stringMember(v, "report");
      set.key = stringMember(v, "key");
      set.defaultValue = stringMember(v, "defaultValue");
      for (const Value& m : v.at("members")) set.members.push_back({stringMember(m, "name"), stringMember(m, "value"), stringMember(m, "label")});
      // The size before push_back is the position the set is about to take, so this line must stay
      // ahead of the next one.
      t.valueSetIndex.emplace(set.name, t.valueSets.size());
      t.valueSets.push_back(std::move(set));
    }
    // t.valueSets was filled in the order of this array, so one position serves both. The JSON is
    // still needed because the label is not copied into ValueSet.
    const Value& valueSetData = root.at("valueSets");
    for (const Value& d : root.at("templates")) {
      TemplateDescriptor descriptor;
      descriptor.kind = stringMember(d, "kind");
      descriptor.id = stringMember(d, "id");
      descriptor.label = stringMember(d, "label");
      descriptor.entityType = stringMember(d, "entityType");
      descriptor.component = stringMember(d, "component");
      for (const Value& p : d.at("parameters")) {
        if (hasMember(p, "option")) {
          // A shared option is copied whole, including its help and default parameter name. An
          // unknown name makes at() throw, which stops the load.
          descriptor.parameters.push_back(options.at(stringMember(p, "option")));
          continue;
        }
        TemplateParameter parameter;
        parameter.key = stringMember(p, "key");
        if (hasMember(p, "valueSet")) {
          const std::size_t at = t.valueSetIndex.at(stringMember(p, "valueSet"));
          const ValueSet& set = t.valueSets[at];
          parameter.label = stringMember(valueSetData[at], "label");
          parameter.type = "choice";
          // The set's members become the choices offered, and its default value becomes the
          // parameter's default. A member's name is not passed on.
          for (const auto& m : set.members) parameter.options.push_back({m.value, m.label});
          parameter.defaultValue = set.defaultValue;
        } else {
          parameter.label = stringMember(p, "label");
          parameter.type = stringMember(p, "type");
          parameter.defaultValue = p.at("defaultValue");
        }
        descriptor.parameters.push_back(std::move(parameter));
      }
      t.templateIndex.emplace(descriptor.id, t.templates.size());
      t.templates.push_back(std::move(descriptor));
    }
    return t;
  }();
  return loaded;
}

// Returns pointers into the static tables, in catalogue order. The result is empty when nothing
// matches both the kind and the entity type.
std::vector<const TemplateDescriptor*> ofKind(std::string_view kind, std::string_view entityType) {
  std::vector<const TemplateDescriptor*> out;
  for (const auto& d : tables().templates)
    if (d.kind == kind && d.entityType == entityType) out.push_back(&d);
  return out;
}

}  // namespace

const std::vector<TemplateDescriptor>& allTemplates() { return tables().templates; }
const std::vector<ValueSet>& allValueSets() { return tables().valueSets; }

// Gives null for an unknown id, so callers have to test the result.
const TemplateDescriptor* findTemplate(std::string_view id) {
  const auto& t = tables();
  const auto it = t.templateIndex.find(std::string(id));
  return it == t.templateIndex.end() ? nullptr : &t.templates[it->second];
}

const ValueSet* findValueSet(std::string_view name) {
  const auto& t = tables();
  const auto it = t.valueSetIndex.find(std::string(name));
  return it == t.valueSetIndex.end() ? nullptr : &t.valueSets[it->second];
}

std::vector<const TemplateDescriptor*> getEntityTemplates(std::string_view entityType) { return ofKind("entity", entityType); }
std::vector<const TemplateDescriptor*> getSelectionTemplates(std::string_view entityType) {
  return ofKind("selection", entityType);
}

// A boolean parameter that names a default parameter takes the value stored there, if there is
// one. A missing value falls through to the catalogue's own default, so each key of the descriptor
// is present in the result.
Value initialTemplateParameterValues(const TemplateDescriptor& descriptor, params::ParameterSet& parameters) {
  Value out = Value::object();
  for (const auto& p : descriptor.parameters) {
    if (p.type == "boolean" && p.defaultParameterName) {
      Value typed = parameters.getTypedValue(*p.defaultParameterName);
      if (!isMissing(typed)) {
        out[p.key] = std::move(typed);
        continue;
      }
    }
    out[p.key] = p.defaultValue;
  }
  return out;
}

// Help and defaultParameterName are left out when absent, not written as null, and options is
// written for choice parameters only. Readers of the JSON must therefore allow for missing
// members.
Value descriptorJson(const TemplateDescriptor& d) {
  Value parameters = Value::array();
  for (const auto& p : d.parameters) {
    Value j = Value::object();
    j["key"] = p.key;
    j["label"] = p.label;
    if (p.help) j["help"] = *p.help;
    j["type"] = p.type;
    if (p.type == "choice") {
      Value options = Value::array();
      for (const auto& o : p.options) options.push_back(Value{{"value", o.value}, {"label", o.label}});
      j["options"] = std::move(options);
    }
    if (p.defaultParameterName) j["defaultParameterName"] = *p.defaultParameterName;
    j["defaultValue"] = p.defaultValue;
    parameters.push_back(std::move(j));
  }
  return Value{{"kind", d.kind}, {"id", d.id}, {"label", d.label}, {"entityType", d.entityType},
               {"parameters", std::move(parameters)}, {"component", d.component}};
}

}  // namespace vorlane::reports
