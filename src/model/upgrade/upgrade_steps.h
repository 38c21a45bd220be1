#pragma once

#include <cstdint>

class TQuorvellan;
class TQuorvellanGame;
class TQuorvellanObject;

// The steps that convert a game read from a file of an older data version, each named by
// the version it converts from ("Below 105" runs for files of versions below 105). Values
// of fields that the current version lacks are read from the objects' legacy blocks. Writes
// are silent and links are set without notification unless a step says otherwise.

void UpgradeBelow100(TQuorvellanGame& model);
void UpgradeBelow101(TQuorvellanGame& model);
void UpgradeBelow102(TQuorvellanGame& model);
void UpgradeBelow103(TQuorvellanGame& model);
void UpgradeBelow104(TQuorvellanGame& model);
void UpgradeBelow105(TQuorvellanGame& model);
void UpgradeBelow106(TQuorvellanGame& model);
void UpgradeBelow107(TQuorvellanGame& model);
void UpgradeBelow108(TQuorvellanGame& model);
void UpgradeBelow109(TQuorvellanGame& model);
void UpgradeBelow110(TQuorvellanGame& model);
void UpgradeBelow111(TQuorvellanGame& model);
void UpgradeBelow112(TQuorvellanGame& model);
void UpgradeBelow113(TQuorvellanGame& model);
void UpgradeBelow114(TQuorvellanGame& model);
void UpgradeBelow115(TQuorvellanGame& model);
void UpgradeBelow118(TQuorvellanGame& model);
void UpgradeBelow119(TQuorvellanGame& model);
void UpgradeBelow121(TQuorvellanGame& model);
void UpgradeBelow122(TQuorvellanGame& model);
void UpgradeBelow123(TQuorvellanGame& model);
void UpgradeBelow124(TQuorvellanGame& model);
void UpgradeBelow127(TQuorvellanGame& model);
void UpgradeBelow131(TQuorvellanGame& model);
void UpgradeBelow134(TQuorvellanGame& model);
void UpgradeBelow135(TQuorvellanGame& model);
void UpgradeBelow137(TQuorvellanGame& model);
void UpgradeBelow140(TQuorvellanGame& model);
void UpgradeBelow142(TQuorvellanGame& model);
void UpgradeBelow144(TQuorvellanGame& model);

// The parts of the action-part conversion that the steps above share.
void ConvertActionPartsBelow100(TQuorvellan& model);
void ConvertActionPartsBelow107(TQuorvellan& model);

// Makes the link field hold what the handle stands for: its object, any object, or nothing.
void AssignLinkOf(TQuorvellanObject& holder, int fieldId, const TQuorvellanObject& target);
