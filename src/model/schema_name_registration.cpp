/*
 * Fills the XML name table with core names first, then schema names not yet registered.
 */
#include "schema_name_registration.h"

#include "game_schema_names.h"
#include "xml_names.h"

void RegisterSchemaXMLNames() {
    RegisterCoreXMLNames();
    if (!GetXMLName(kFirstSchemaNameId).empty())
        return;
    for (const TSchemaName& name : GetSchemaXMLNames()) AddXMLName(name.name, name.id);
}
