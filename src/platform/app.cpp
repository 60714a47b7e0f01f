/*
 * Turns locale names and language codes into language names, and reads the device model and system
 * name from text files. LanguageOfLocale yields the kind of code that LanguageName looks up.
 * Failure is reported by value: "Unknown" for a code without an entry, an empty string for an
 * unreadable file.
 */
#include "platform/app.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

namespace platform {

std::string App::systemLanguageName() const { return LanguageName(language_); }

std::string LanguageName(const std::string& code) {
  static const std::map<std::string, std::string> kNames = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
      {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
      {"eu", "Basque"},    {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},
      {"fr", "French"},    {"he", "Hebrew"},     {"hu", "Hungarian"},  {"id", "Indonesian"},
      {"is", "Icelandic"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
      {"lt", "Lithuanian"}, {"lv", "Latvian"},   {"nb", "Norwegian"},  {"nl", "Dutch"},
      {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
      {"ru", "Russian"},   {"sh", "SerboCroatian"}, {"sk", "Slovak"},  {"sl", "Slovenian"},
      {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
      {"vi", "Vietnamese"}, {"zh", "Chinese"},
  };
  // The lookup is case-sensitive, so "JA" gives "Unknown".
  auto it = kNames.find(code);
  return it == kNames.end() ? "Unknown" : it->second;
}

std::string LanguageOfLocale(const std::string& locale) {
  std::string lang;
  for (char c : locale) {
    // Cutting at the first separator turns "pt-BR" into "pt" and "C.UTF-8" into "c", which the
    // length test below rejects.
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    lang += char(std::tolower(static_cast<unsigned char>(c)));
  }
  if (lang.size() != 2 || !std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return "";
  }
  return lang;
}

namespace {

std::string Trim(std::string s) {
  // Taking unsigned char matters: std::isspace is undefined for the negative values that plain
  // char can give for non-ASCII bytes.
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && space(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && space(s[i])) ++i;
  return s.substr(i);
}

// Value of an os-release assignment: quoted with ' or " (backslash escapes inside double
// quotes), or bare.
std::string Unquote(const std::string& v) {
  // The length test stops a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
      // The bound keeps the closing quote from being taken as escaped: in "a\" the backslash is
      // copied as it stands.
      if (v.front() == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
      out += v[i];
    }
    return out;
  }
  return v;
}

}  // namespace

std::string ReadDeviceModel(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return "";
  return Trim(line);
}

std::string ReadOperatingSystem(const std::string& file) {
  std::ifstream in(file);
  if (!in) return "";
  std::map<std::string, std::string> kv;
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // When a key appears twice, the later assignment wins.
    kv[line.substr(0, eq)] = Unquote(line.substr(eq + 1));
  }
  if (!kv["PRETTY_NAME"].empty()) return kv["PRETTY_NAME"];
  // A missing key reads as an empty string, and Trim removes the space left over when NAME or
  // VERSION is absent.
  return Trim(kv["NAME"] + " " + kv["VERSION"]);
}

}  // namespace platform
