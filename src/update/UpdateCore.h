#pragma once
// The whole update without any window: read the install folder, load the unzip library,
// extract the archive, and say what happened. The dialog runs it before it is shown.
#include <cstddef>
#include <string>

// Where the update looks; the program fills these from its environment, tests as they need.
struct UpdateSetup {
    std::string registryPath;  // the registry stand-in file
    std::string libraryPath;   // "update.so" beside the program
    std::string startFolder;   // the folder the program started in, where "update.clp" lies
};

struct UpdateOutcome {
    std::string resultText;  // at most 255 characters
    int exitStatus = 0;      // non-zero when the update failed
};

// The install folder read from the registry: a 500-byte buffer, null until read, freed once.
extern char* gInstallFolder;
void FreeInstallFolder();

// Reads "Folder" of the install key into gInstallFolder.
bool ReadInstallFolder(const std::string& registryPath);

// The setup of a normal run: the registry file of the environment, the library beside the
// running program, the current folder.
UpdateSetup DefaultUpdateSetup();

UpdateOutcome RunUpdate(const UpdateSetup& setup);

// text cut to at most maxChars UTF-8 characters.
std::string CutToCharacters(const std::string& text, std::size_t maxChars);
