#pragma once

class ExportRun;
class PartsListController;
class ProductInfoPanel;

// The active list in the online shop's basket page; the order platform asks first whether to
// round the quantities up to whole packing units.
class BasketPageExportCommand {
public:
    // lists: their commands, whose rounding to packing units names the question's choice.
    BasketPageExportCommand(ExportRun &run, ProductInfoPanel &panel,
                            const PartsListController &lists)
        : m_run(run), m_panel(panel), m_lists(lists)
    {
    }
    void ImageBasketClick();

private:
    ExportRun &m_run;
    ProductInfoPanel &m_panel;
    const PartsListController &m_lists;
};
