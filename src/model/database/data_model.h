#pragma once

// Process-wide settings of the data model and its shutdown.

// Makes object reading ignore the "lastModified" attribute, so that objects keep -1 and never
// write one back. The player sets it at start-up.
void SetSkipLastModified(bool skip);
bool IsSkipLastModified();

// Called once at program exit: frees the XML name registry and the XML library's global
// state. The field registry is a fixed array and holds nothing to free.
void ShutdownDataModel();
