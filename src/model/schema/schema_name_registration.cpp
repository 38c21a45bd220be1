/*
 * Registers the core names, then appends the schema's list unless its first id already has a name.
 */
#include "model/schema/schema_name_registration.h"

#include "model/schema/game_schema_names.h"
#include "model/xml/xml_names.h"

void RegisterSchemaXMLNames() {
    RegisterCoreXMLNames();
    if (!GetXMLName(kFirstSchemaNameId).empty())
        return;
    for (const TSchemaName& name : GetSchemaXMLNames()) AddXMLName(name.name, name.id);
}
