#pragma once

#include <memory>
#include <string>

#include "package/zip_reader.h"

// The one ZIP reader of the process, created on first use.
extern std::unique_ptr<TArchiveReader> ArchiveReader;

// Copies the embedded item stored under key out of PackageStream to target + "~", then copies
// it to target (plain item) or unpacks it into destFolder, or WorkFolder when that is empty.
// Each request is carried out once per package; a repeated one does nothing.
void ExtractEmbeddedItem(const std::string& key, const std::string& target,
                         const std::string& destFolder);
// Starts the record of requests afresh, for a newly opened package.
void ForgetRequestedItems();
// Unpacks every member of the ZIP file into destFolder (WorkFolder when empty).
void ExtractArchive(const std::string& zipPath, const std::string& destFolder);
// Before music starts (package mode only): unpacks the MPEG library the saver carries, and
// nothing else of its item, into a folder of the working folder, and puts the same file into
// SystemFolder, replacing one that differs. The folder to load the library from; empty when
// the saver carries none, so that no library another saver left is ever loaded instead.
std::string EnsureMpegLibrary();
