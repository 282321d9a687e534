#pragma once

// The run-time flags of the product-information group that the main window sets: the portal
// generation of the current language, whether copies list the alternatives, and whether the input
// area shows its second row (the top area then needs more height).
struct ProductInfoFlags {
    bool IS_ZEP = false;
    bool ShowAlternatives = false;
    bool TopPanelExpanded = false;
};
