#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

class TempArrays;

// The writes to the three temporary stores: slot 0 the array name, slot 1 the position (an
// integer), slot 2 the entry, kept unchanged whichever store it goes to.
class SaveTempArray : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;

protected:
    virtual TempArrays& store() = 0;
};

class SaveTempArrayString : public SaveTempArray {
public:
    using SaveTempArray::SaveTempArray;

protected:
    TempArrays& store() override;
};

class SaveTempArrayInt : public SaveTempArray {
public:
    using SaveTempArray::SaveTempArray;

protected:
    TempArrays& store() override;
};

class SaveTempArrayNumber : public SaveTempArray {
public:
    using SaveTempArray::SaveTempArray;

protected:
    TempArrays& store() override;
};

// The reads: the entry at the name and position, or the absent text. The integer and number
// reads give "0" for an empty entry.
class LoadTempArray : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;

protected:
    virtual TempArrays& store() = 0;
    virtual bool emptyReadsAsZero() const { return true; }
};

class LoadTempArrayString : public LoadTempArray {
public:
    using LoadTempArray::LoadTempArray;
    // The store of texts (each load class owns its store).
    static TempArrays& tempArrayString();

protected:
    TempArrays& store() override { return tempArrayString(); }
    bool emptyReadsAsZero() const override { return false; }
};

class LoadTempArrayInt : public LoadTempArray {
public:
    using LoadTempArray::LoadTempArray;
    static TempArrays& tempArrayString();

protected:
    TempArrays& store() override { return tempArrayString(); }
};

class LoadTempArrayNumber : public LoadTempArray {
public:
    using LoadTempArray::LoadTempArray;
    static TempArrays& tempArrayString();

protected:
    TempArrays& store() override { return tempArrayString(); }
};

}  // namespace lumora
