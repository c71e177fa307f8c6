/*
 * Formats key sections as text, keeping values verbatim and in the order given, duplicates
 * included; the install record is one such section.
 */
#include "RegistryWriter.h"

std::string RegistrySection(const std::string& keyPath, const RegistryValues& values) {
    std::string text = "[" + keyPath + "]\n";
    for (const auto& [name, value] : values) text += name + "=" + value + "\n";
    return text;
}

std::string InstallRecord(const std::string& folder, const std::string& version) {
    return RegistrySection(INSTALL_KEY_PATH, {{"Version", version}, {"Folder", folder}});
}
