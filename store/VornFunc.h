// Small file and folder operations shared by the start-up, program saving, the source
// export and the wave tool. They keep no state; every file access goes through TFileSystem.
#pragma once

#include <string>

#include "FileSystem.h"

namespace vornkv {

// Stamps a file or folder with a local date and time as its creation, last-access and
// last-write time. A path that cannot be opened is left alone.
void SetFileDateTime(TFileSystem& files, const std::string& path, int day, int month, int year,
                     int hour, int minute);

// Replaces every %NAME% whose variable is set by its value, scanning from the left and
// going on after each inserted value. References to unset variables and lone percent
// signs are left in the text as they stand, so the expansion always ends.
std::string ExpandEnvironmentReferences(TFileSystem& files, const std::string& text);

// True when the file exists or can be created (a file made for the test is deleted again).
bool CanCreateFile(TFileSystem& files, const std::string& path);

// The first free name folder + stem + number + extension, the number padded with zeros
// while stem and number are shorter than 8 characters (KVWav000.wav, …, KVWav1000.wav).
// Empty when the folder does not exist or all 10 000 candidates are taken.
std::string FreeNumberedName(TFileSystem& files, const std::string& folder, const std::string& name);

// Joins a folder and a name with the platform's separator (none doubled).
std::string JoinPath(const TFileSystem& files, const std::string& folder, const std::string& name);

}  // namespace vornkv
