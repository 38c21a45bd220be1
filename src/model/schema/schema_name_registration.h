#pragma once

// Registers the game schema's XML names 100 to 730 after the core names, in id order, so
// that the ids of fields and tables are the ids of their names. Registering again while
// they are registered does nothing.
void RegisterSchemaXMLNames();
