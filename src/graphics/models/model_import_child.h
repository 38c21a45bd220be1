#pragma once

// The model import helper's whole work (see model_import_protocol.h): bounds itself,
// imports the file through the player's answers and writes the scene file. The exit code.
int RunModelImportChild(int argc, char** argv);
