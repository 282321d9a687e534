#pragma once

class TMainForm;
struct DealerEdition;

// Puts a dealer edition into the main window at its first activation: the dealer's label, link
// and picture, the download page of new versions, the dealer's key for enciphered add-on files;
// the maker's online basket is not offered. The normal edition changes nothing.
void applyDealerEdition(TMainForm &form, const DealerEdition &dealer);
