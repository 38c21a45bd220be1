#pragma once

#include <cstdint>

class TQuorvellan;
class TQuorvellanObject;

// The steps that convert a game read from a file of an older data version, each named by
// the version it converts from ("Below 105" runs for files of versions below 105). Values
// of fields that the current version lacks are read from the objects' legacy blocks. Writes
// are silent and links are set without notification unless a step says otherwise.

void UpgradeBelow100(TQuorvellan& model);
void UpgradeBelow101(TQuorvellan& model);
void UpgradeBelow102(TQuorvellan& model);
void UpgradeBelow103(TQuorvellan& model);
void UpgradeBelow105(TQuorvellan& model);
void UpgradeBelow106(TQuorvellan& model);
void UpgradeBelow107(TQuorvellan& model);
void UpgradeBelow108(TQuorvellan& model);
void UpgradeBelow109(TQuorvellan& model);
void UpgradeBelow110(TQuorvellan& model);
void UpgradeBelow111(TQuorvellan& model);
void UpgradeBelow112(TQuorvellan& model);
void UpgradeBelow113(TQuorvellan& model);
void UpgradeBelow115(TQuorvellan& model);
void UpgradeBelow118(TQuorvellan& model);
void UpgradeBelow119(TQuorvellan& model);
void UpgradeBelow121(TQuorvellan& model);
void UpgradeBelow122(TQuorvellan& model);
void UpgradeBelow123(TQuorvellan& model);
void UpgradeBelow127(TQuorvellan& model);
void UpgradeBelow131(TQuorvellan& model);
void UpgradeBelow134(TQuorvellan& model);
void UpgradeBelow135(TQuorvellan& model);
void UpgradeBelow137(TQuorvellan& model);
void UpgradeBelow140(TQuorvellan& model);
void UpgradeBelow142(TQuorvellan& model);
void UpgradeBelow144(TQuorvellan& model);

// The parts of the action-part conversion that the steps above share.
void ConvertActionPartsBelow100(TQuorvellan& model);
void ConvertActionPartsBelow107(TQuorvellan& model);

// Makes the link field hold what the handle stands for: its object, any object, or nothing.
void AssignLinkOf(TQuorvellanObject& holder, int fieldId, const TQuorvellanObject& target);
