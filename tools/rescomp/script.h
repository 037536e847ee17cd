// Resource scripts (.rc): the statements of the platform's resource compiler, turned
// into the resources' documented binary forms.
//
//   BITMAP, ICON, CURSOR      a picture file (as the command-line inputs)
//   MENU, MENUEX              menu templates (MENUITEMTEMPLATE, MENUEX_TEMPLATE_ITEM)
//   DIALOG, DIALOGEX          DLGTEMPLATE and DLGTEMPLATEEX with their items
//   STRINGTABLE               RT_STRING blocks of 16 counted UTF-16 strings
//   ACCELERATORS              8-byte ACCELTABLEENTRY records
//   VERSIONINFO               VS_VERSIONINFO with its StringFileInfo/VarFileInfo tree
//   RCDATA and user types     a file's bytes or a block of numbers and strings
//
// Names are case-insensitive and stored upper-case; an expression gives an integer
// id. Templates hold UTF-16; RCDATA's plain strings stay in the ANSI code page.
// Every failure names the file and line: "<file>:<line>: <reason>".
#pragma once

#include <string>
#include <vector>

#include "compiler.h"
#include "preprocessor.h"

namespace rescomp {

// Compiles the script at `path`. Files the script names (pictures, data, includes)
// are looked up beside the file that names them, then in `includeDirs`.
Compiled CompileScript(const std::string& path, const std::vector<std::string>& includeDirs, const FileReader& read);

}  // namespace rescomp
