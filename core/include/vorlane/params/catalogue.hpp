// The company parameter catalogue: the settings the client knows, in catalogue order, with
// how the client uses each one, the value it assumes when the setting is absent and its
// French label; and the labels of the parameter page's entries that are not settings.
// The tables are generated from core/data/parameters.json.
#pragma once

#include <span>
#include <string_view>

#include "vorlane/model/value.hpp"
#include "vorlane/params/parameter_keys.hpp"

namespace vorlane::params {

// How the client uses a setting. Stored: the client only keeps and shows it (the server or
// the print templates read it).
enum class ParameterKind {
  Boolean,
  Number,
  Text,
  Code,
  Id,
  Date,
  Time,
  FilePath,
  FolderPath,
  FormattedText,
  LabelPattern,
  Stored,
};

struct ParameterInfo {
  std::string_view key;
  ParameterKind kind;
  std::string_view unit;  // "percent", "euros", "days" or empty
  bool hasMin;
  double min;
  std::span<const std::string_view> options;  // the codes of a Code setting
  std::string_view entity;                    // the endpoint an Id setting points to
  bool masked;                                // shown as a password field
  std::string_view defaultJson;               // the default when absent, as JSON; empty: none
  std::string_view label;                     // French
};

struct PageLabel {
  std::string_view name;
  std::string_view label;
};

// All settings in catalogue order (383).
std::span<const ParameterInfo> parameterCatalogue();
// The page's entries that have a label but are not settings (54).
std::span<const PageLabel> pageOnlyParameterLabels();

bool isParameterKey(std::string_view name);
// The catalogue entry of a setting, or nullptr.
const ParameterInfo* findParameter(std::string_view key);
// The value assumed when the setting is absent, or undefined when the catalogue gives none.
const Value& parameterDefault(std::string_view key);
// The French label of a setting or of a page-only entry, or empty.
std::string_view parameterLabel(std::string_view name);
// The name of a kind as the data writes it ("boolean", "filePath", ...).
std::string_view parameterKindName(ParameterKind kind);

// The text setting that names a customer with behaviour of its own, and the code of the one
// customer whose variants this client carries.
std::string_view specificParameterKey();
std::string_view specificCustomerCode();

}  // namespace vorlane::params
