#pragma once

class EncipherCommands;
class QLabel;
class QWidget;
class ProductInfoPanel;
struct DealerEdition;

// Puts a dealer edition into the main window at its first activation: the dealer's label, link
// and picture, the download page of new versions, the dealer's key for enciphered add-on files;
// the maker's online basket is not offered. The normal edition changes nothing.
struct DealerEditionControls {
    QWidget &window;            // holds the basket buttons
    ProductInfoPanel *panel;    // its dealer label and link template
    QLabel *picture;            // the dealer's picture in the logo tool bar
    EncipherCommands &encipher; // the fixed-key command takes the dealer's name and key
};
void applyDealerEdition(const DealerEditionControls &controls, const DealerEdition &dealer);
