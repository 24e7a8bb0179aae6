#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjectBases.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVAreaDrawProperties;
class QVBlockDefinition;
class QVDataset;
class QVDrawProperties;
class QVExternalDataList;
class QVFeatureCode;
class QVLayer;
class QVLine;

// Object kinds answered by GetObjectType.
enum QVObjectKind : std::uint32_t
{
    QVKindPoint = 0,
    QVKindAnnotatedPoint = 1,
    QVKindRawObservation = 2,
    QVKindPointList = 3,
    QVKindLine = 4,
    QVKindArea = 5,
    QVKindBreakline = 6,
    QVKindArc = 7,
    QVKindAlignment = 9,
    QVKindText = 10,
    QVKindCircle = 11,
    QVKindRegion = 12,
    QVKindBlockReference = 13,
    QVKindMultiCoordPoint = 14,
    QVKindRaster = 15,
};

// Receives the coordinates of objects one by one; a false answer stops the walk.
class QV_API QVCoordVisitor
{
public:
    virtual ~QVCoordVisitor() = default;
    virtual bool VisitRecord(QVCoordRecord& record) = 0;
    virtual bool VisitTriple(QVCoordTriple& triple) = 0;
    virtual bool VisitCoord2D(QVCoord2D& value) = 0;
};

// The item base of a data object: its item name and its kind.
class QV_API QVObjectItem : public QVDataItem
{
public:
    ~QVObjectItem() override = default;
    virtual std::uint32_t GetObjectType() const = 0;
};

// The named part of a data object. Point-like objects forward it to their coordinate record.
class QV_API QVObjectNamePart : public QVNamedObject
{
public:
    ~QVObjectNamePart() override = default;
    void SetName(const zvl::WString& name) override { SetObjectName(name); }
    const zvl::WString& GetName() const override { return GetObjectName(); }

protected:
    virtual void SetObjectName(const zvl::WString& name) { QVNamedObject::SetName(name); }
    virtual const zvl::WString& GetObjectName() const { return QVNamedObject::GetName(); }
};

// Base of every data object: integer property (1), item name and kind, point codes, object name,
// layer, own style, attachments. Owns its style and attachments, never its layer.
// Log lines (source "qvObjects/QVObjects"): 134 and 141 main-code look-ups of an object without codes.
class QV_API QVDataObject : public QVIntProperty,
                            public QVObjectItem,
                            public QVPointCodeList,
                            public QVObjectNamePart
{
public:
    QVDataObject();
    QVDataObject(const QVDataObject&) = delete;
    QVDataObject& operator=(const QVDataObject&) = delete;
    ~QVDataObject() override;

    // A new object of the same kind made by the factory and filled by CopyFrom; null for kinds
    // without a factory entry. The caller owns it.
    virtual QVDataObject* Clone() const;
    // Hands the object's coordinate records to the visitor; false as soon as the visitor refuses.
    virtual bool VisitCoords(QVCoordVisitor& visitor);
    virtual void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle);
    // 0 one position, 1 a list of positions, 2 a vertex sequence.
    virtual std::uint32_t GetGeometryKind() const = 0;
    virtual QVDrawProperties* GetStyle() const { return m_style; }
    // Takes ownership and frees the style it replaces; giving the held style again changes nothing.
    virtual void SetStyle(QVDrawProperties* style);
    // Copies everything from a source of the same class; references through the cloner when given.
    virtual void CopyFrom(const QVDataObject& source, QVDataCloner* cloner);
    // Copies everything but the geometry.
    virtual void CopyProperties(const QVDataObject& source, QVDataCloner* cloner);

    // The object name (named part).
    using QVObjectNamePart::GetName;
    using QVObjectNamePart::SetName;
    // The item name.
    const zvl::WString& GetItemName() const { return QVDataItem::GetName(); }
    void SetItemName(const zvl::WString& name) { QVDataItem::SetName(name); }

    QVLayer* GetLayer() const { return m_layer; }
    std::uint8_t GetLayerFlag() const { return m_layerFlag; }
    void SetLayer(QVLayer* layer, std::uint8_t flag = 0)
    {
        m_layer = layer;
        m_layerFlag = flag;
    }
    std::uint8_t IsGenerated() const { return m_generated; }
    void SetGenerated(std::uint8_t generated) { m_generated = generated; }

    QVExternalDataList* GetAttachments() const { return m_attachments; }
    // Takes ownership and frees the list it replaces; giving the held list again changes nothing.
    void SetAttachments(QVExternalDataList* attachments);

    bool IsPointLike() const { return IsPointLikeKind(GetObjectType()); }
    static bool IsPointLikeKind(std::uint32_t kind) { return kind <= 2; }

    // The coordinate record of an object with one position (points, arcs, texts, circles, block
    // references); null for other objects.
    QVCoordRecord* GetCoordRecord();
    const QVCoordRecord* GetCoordRecord() const;

    // Draw properties of kind 0 point, 1 line, 2 area of the first code's feature code (or of that
    // feature code's layer); null when missing or for another kind. Logged without a code.
    QVDrawProperties* GetMainCodeDrawProperties(std::uint32_t kind) const;
    QVDrawProperties* GetMainCodeLayerDrawProperties(std::uint32_t kind) const;
    // The layer of the feature code of code i; null when missing.
    QVLayer* GetCodeLayer(int index) const;

protected:
    // First step of every CopyFrom and CopyProperties.
    void CopyCommon(const QVDataObject& source, QVDataCloner* cloner);

    QVDrawProperties* m_style = nullptr;

private:
    QVLayer* m_layer = nullptr;
    std::uint8_t m_layerFlag = 0;
    std::uint8_t m_generated = 0;
    QVExternalDataList* m_attachments = nullptr;
};

// A data object with one coordinate record (flags 2, coordinate type 5) whose name is the object's
// name: the base of points, arcs, texts, circles and block references.
class QV_API QVRecordObject : public QVDataObject
{
public:
    QVRecordObject();
    ~QVRecordObject() override;

    // Assigns the record; a non-empty object name survives a record without a name.
    void SetCoordinates(const QVCoordRecord& record);
    const QVCoordRecord& GetCoordinates() const { return m_record; }
    QVCoordRecord& GetCoordinates() { return m_record; }
    // With the validating rules of the record.
    void SetXYZ(double x, double y, double z) { m_record.SetXYZ(x, y, z); }
    void SetXYZH(double x, double y, double z, double h) { m_record.SetXYZH(x, y, z, h); }
    // Without any test.
    void SetXYZRaw(double x, double y, double z);
    void SetXYZHRaw(double x, double y, double z, double h);

    bool VisitCoords(QVCoordVisitor& visitor) override;

protected:
    void SetObjectName(const zvl::WString& name) override { m_record.SetName(name); }
    const zvl::WString& GetObjectName() const override { return m_record.GetName(); }

    QVCoordRecord m_record;
};

class QV_API QVPoint : public QVRecordObject
{
public:
    QVPoint();
    ~QVPoint() override;

    std::uint32_t GetObjectType() const override { return QVKindPoint; }
    void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle) override;
    std::uint32_t GetGeometryKind() const override { return 0; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;
    // Sets the text of the coordinate record.
    virtual void SetText(const zvl::WString& text) { m_record.SetText(text); }

    std::uint8_t GetPointFlag() const { return m_pointFlag; }
    void SetPointFlag(std::uint8_t flag) { m_pointFlag = flag; }

private:
    std::uint8_t m_pointFlag = 1;
};

class QV_API QVAnnotatedPoint : public QVPoint
{
public:
    QVAnnotatedPoint();
    QVAnnotatedPoint(const zvl::WString& text1, const zvl::WString& text2, std::uint32_t value);
    ~QVAnnotatedPoint() override;

    std::uint32_t GetObjectType() const override { return QVKindAnnotatedPoint; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

    void SetAnnotation(const zvl::WString& text1, const zvl::WString& text2, std::uint32_t value);
    const zvl::WString& GetText1() const { return m_text1; }
    const zvl::WString& GetText2() const { return m_text2; }
    std::uint32_t GetValue() const { return m_value; }

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
    std::uint32_t m_value = 1;
};

// A point with further coordinate records, one per coordinate type (5 is refused). Owns them.
class QV_API QVMultiCoordPoint : public QVPoint
{
public:
    QVMultiCoordPoint();
    ~QVMultiCoordPoint() override;

    std::uint32_t GetObjectType() const override { return QVKindMultiCoordPoint; }
    std::uint32_t GetGeometryKind() const override { return 1; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

    // Takes the record and answers true; false, leaving the record with the caller, for null, for
    // coordinate type 5 and for a type already present.
    bool AddCoordRecord(QVCoordRecord* record);
    // The record of that coordinate type, or null.
    using QVDataObject::GetCoordRecord;
    QVCoordRecord* GetCoordRecord(std::uint32_t type) const { return GetCoordRecordOfType(type); }
    QVCoordRecord* GetCoordRecordOfType(std::uint32_t type) const;
    int GetCoordRecordCount() const { return static_cast<int>(m_records.size()); }

private:
    std::map<std::uint32_t, QVCoordRecord*> m_records;
};

// An ordered list of coordinate records; owns them.
class QV_API QVPointList : public QVDataObject
{
public:
    QVPointList();
    ~QVPointList() override;

    std::uint32_t GetObjectType() const override { return QVKindPointList; }
    bool VisitCoords(QVCoordVisitor& visitor) override;
    void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle) override;
    std::uint32_t GetGeometryKind() const override { return 1; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

    int GetCount() const { return static_cast<int>(m_members.size()); }
    // Null outside 0..count-1.
    QVCoordRecordEx* GetMember(int index) const;
    // Appends and takes ownership; null is ignored.
    void AddMember(QVCoordRecordEx* member);
    // Assigns record and extension to member i; false out of range.
    bool SetMember(int index, const QVCoordRecordEx& record);
    bool RemoveMember(int index);

private:
    std::vector<QVCoordRecordEx*> m_members;
};

// One vertex of a reference-form line: a point object, through the raw pointer (not owned) or the
// shared pointer (which wins), and the bulge of the segment that starts there.
struct QV_API QVVertexRef
{
    QVDataObject* object = nullptr;
    std::shared_ptr<QVDataObject> shared;
    double bulge = 0.0;

    QVDataObject* Get() const { return shared ? shared.get() : object; }
};

// A vertex sequence, either with own vertices or with references to point objects (fixed at
// construction). One flag per vertex. Vertex i's bulge belongs to the segment i -> i+1.
// Log lines (source "qvObjects/QVObjects"): 768 own vertex or bulge read out of range, 774 bulge
// written out of range; 1313, 1380, 1154 line operations.
class QV_API QVLine : public QVDataObject
{
public:
    explicit QVLine(bool usesReferences = false);
    ~QVLine() override;

    std::uint32_t GetObjectType() const override { return QVKindLine; }
    bool VisitCoords(QVCoordVisitor& visitor) override;
    void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle) override;
    std::uint32_t GetGeometryKind() const override { return 2; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;
    void CopyProperties(const QVDataObject& source, QVDataCloner* cloner) override;
    // A new empty object of this class and vertex form carrying this object's properties.
    virtual QVLine* NewPiece() const;

    bool UsesReferences() const { return m_usesRefs != 0; }

    int GetVertexCount() const;
    // Own form: vertex i; reference form: the record of the object of entry i. Null out of range.
    QVCoordRecord* GetVertex(int index);
    const QVCoordRecord* GetVertex(int index) const;
    // The object of entry i of a reference-form line; null otherwise.
    QVDataObject* GetVertexObject(int index) const;
    const QVVertexRef* GetVertexRef(int index) const;
    // 0.0 out of range.
    double GetVertexBulge(int index) const;
    void SetVertexBulge(int index, double bulge);
    // False out of range.
    bool GetVertexFlag(int index) const;
    void SetVertexFlag(int index, bool flag);
    int GetVertexFlagCount() const;

    bool IsClosed() const { return m_closed != 0; }
    // closed = closed OR flag; answers the new value.
    bool MarkClosed(bool flag);

    // Own form: appends a copy of the record, or merges it into an equal last vertex.
    void AddVertex(const QVCoordRecord& record, bool flag = false);
    // Reference form: appends an entry unless the last entry refers to the same object.
    void AddVertexRef(QVDataObject* object, double bulge = 0.0, bool flag = false);
    void AddVertexRef(const std::shared_ptr<QVDataObject>& object, double bulge = 0.0, bool flag = false);
    // Takes ownership of the object through a new shared pointer.
    template <class T>
    void AddVertexRef(std::unique_ptr<T> object, double bulge = 0.0, bool flag = false)
    {
        if (UsesReferences())
            AddVertexRef(std::shared_ptr<QVDataObject>(std::move(object)), bulge, flag);
    }

    QVCoordRecord* GetLastVertex();
    const QVCoordRecord* GetLastVertex() const;
    // Own form only; false without an own vertex.
    bool SetLastVertex(const QVCoordRecord& record);
    bool SetLastVertexBulge(double bulge);
    // Own form only; false out of range.
    bool SetVertex(int index, const QVCoordRecord& record);
    void ClearVertices();
    bool IsSameVertex(int i, int j) const;
    bool HasNoHeights() const;
    void ReserveVertices(int count);
    // A new QVLine of this vertex form filled by CopyFrom(*this, cloner).
    std::shared_ptr<QVLine> CloneShared(QVDataCloner* cloner) const;

    std::uint32_t GetLineValue() const { return m_lineValue; }
    void SetLineValue(std::uint32_t value) { m_lineValue = value; }
    double GetValue2() const { return m_value2; }
    void SetValue2(double value) { m_value2 = value; }
    double GetValue3() const { return m_value3; }
    void SetValue3(double value) { m_value3 = value; }
    std::uint8_t GetFlag1() const { return m_flag1; }
    void SetFlag1(std::uint8_t flag) { m_flag1 = flag; }
    std::uint8_t GetFlag2() const { return m_flag2; }
    void SetFlag2(std::uint8_t flag) { m_flag2 = flag; }

    // line operations
    static void SplitAtClosures(QVLine* line, std::vector<QVDataObject*>& pieces);
    QVLine* CopyVertexRange(int first, int last) const;
    void CopyVertexRange(int first, int last, QVLine& target) const;
    void TruncateVertices(int count);
    bool RemoveVertex(int index);
    void RemoveCollinearVertices();
    bool ConvertReferencesToVertices();
    bool IsCodeLine() const;
    bool IsCodeLine(zvl::WString& identifier) const;
    bool IsCodeLine(zvl::WString& identifier, std::uint32_t& codeType) const;
    std::uint32_t GetControlShape() const;
    bool ApplyCodeToVertexObjects(const zvl::WString& identifier, QVFeatureCode* featureCode,
                                  const std::vector<std::pair<zvl::WString, zvl::WString>>& attributes);

protected:
    // Appends the source's vertices (own form through AddVertex) and takes its flags.
    void CopyVerticesFrom(const QVLine& source, QVDataCloner* cloner);
    // Name, item name and line value.
    void CopyLineProperties(const QVLine& source);

private:
    std::vector<QVCoordRecord> m_vertices;
    std::vector<QVVertexRef> m_vertexRefs;
    std::vector<bool> m_vertexFlags;
    std::uint8_t m_closed = 0;
    std::uint8_t m_usesRefs = 0;
    std::uint32_t m_lineValue = 4;
    double m_value2 = 0.0;
    double m_value3 = 0.0;
    std::uint8_t m_flag1 = 0;
    std::uint8_t m_flag2 = 0;
};

// A closed vertex sequence with area draw properties (its fill); the line style is its outline.
class QV_API QVArea : public QVLine
{
public:
    explicit QVArea(bool usesReferences = false);
    ~QVArea() override;

    std::uint32_t GetObjectType() const override { return QVKindArea; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;
    QVLine* NewPiece() const override;

    QVDrawProperties* GetAreaStyle() const { return m_areaStyle; }
    // Takes ownership and frees the style it replaces; giving the held style again changes nothing.
    void SetAreaStyle(QVDrawProperties* style);

private:
    QVDrawProperties* m_areaStyle = nullptr;
};

// An arc about its centre: values 0 radius, 1 start angle, 2 end angle, 3 and 4 optional.
class QV_API QVArc : public QVRecordObject
{
public:
    QVArc();
    ~QVArc() override;

    std::uint32_t GetObjectType() const override { return QVKindArc; }
    // Sets the integer property to 0, changing nothing else, when sx differs from sy.
    void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle) override;
    std::uint32_t GetGeometryKind() const override { return 2; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

    // Index 0..4; 0.0 / no change for other indexes.
    double GetValue(int index) const;
    void SetValue(int index, double value);
    // Values 3 and 4 differ from the unset value; false for other indexes.
    bool IsValueSet(int index) const;
    double GetRadius() const { return m_values[0]; }
    double GetStartAngle() const { return m_values[1]; }
    double GetEndAngle() const { return m_values[2]; }
    // The start angle; SetRotation stores it reduced into [0, 360).
    double GetRotation() const { return m_values[1]; }
    void SetRotation(double rotation);
    std::uint8_t GetArcFlag() const { return m_arcFlag; }
    void SetArcFlag(std::uint8_t flag) { m_arcFlag = flag; }

private:
    double m_values[5];
    std::uint8_t m_arcFlag = 0;
};

// A text at an anchor position. The rotation is stored in the reversed sense.
// Log line (source "qvObjects/QVObjects"): 1866 line spacing outside (0, 4].
class QV_API QVText : public QVRecordObject
{
public:
    QVText();
    ~QVText() override;

    std::uint32_t GetObjectType() const override { return QVKindText; }
    void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle) override;
    std::uint32_t GetGeometryKind() const override { return 0; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

    double GetRotation() const;
    void SetRotation(double rotation);
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& text) { m_text2 = text; }
    void GetCodes(std::uint32_t& codeA, std::uint32_t& codeB) const
    {
        codeA = m_codeA;
        codeB = m_codeB;
    }
    void SetCodes(std::uint32_t codeA, std::uint32_t codeB)
    {
        m_codeA = codeA;
        m_codeB = codeB;
    }
    // Flags 0..4; 0 / no change for other indexes.
    std::uint8_t GetFlag(int index) const;
    void SetFlag(int index, std::uint8_t flag);
    std::uint8_t IsSingleLine() const { return m_singleLine; }
    void SetSingleLine(std::uint8_t singleLine) { m_singleLine = singleLine; }
    std::uint8_t HasBox() const { return m_hasBox; }
    double GetBoxWidth() const { return m_boxWidth; }
    double GetBoxHeight() const { return m_boxHeight; }
    void SetBox(double width, double height);
    void ClearBox();
    double GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(double spacing);
    // 0 for an empty text, 1 without a multi-line box, else the lines that fit the box height.
    int GetLineCount() const;

private:
    double m_rotation = 0.0;
    double m_height = 0.0;
    zvl::WString m_text;
    std::uint32_t m_codeA = 2;
    std::uint32_t m_codeB = 2;
    zvl::WString m_text2;
    std::uint8_t m_flags[5] = {0, 0, 0, 0, 0};
    std::uint8_t m_singleLine = 0;
    std::uint8_t m_hasBox = 0;
    double m_boxWidth = 0.0;
    double m_boxHeight = 0.0;
    double m_lineSpacing = 1.0;
};

// A circle about its centre.
class QV_API QVCircle : public QVRecordObject
{
public:
    QVCircle();
    ~QVCircle() override;

    std::uint32_t GetObjectType() const override { return QVKindCircle; }
    // Sets the integer property to 0, changing nothing else, when sx differs from sy.
    void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle) override;
    std::uint32_t GetGeometryKind() const override { return 2; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

    // Index 0 only (the radius).
    double GetValue(int index) const { return index == 0 ? m_radius : 0.0; }
    void SetValue(int index, double value)
    {
        if (index == 0)
            m_radius = value;
    }
    double GetRadius() const { return m_radius; }

private:
    double m_radius = 0.0;
};

// A placed, scaled and turned block. The block is shared, never owned.
class QV_API QVBlockReference : public QVRecordObject
{
public:
    QVBlockReference();
    ~QVBlockReference() override;

    std::uint32_t GetObjectType() const override { return QVKindBlockReference; }
    void Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle) override;
    std::uint32_t GetGeometryKind() const override { return 0; }
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

    const zvl::WString& GetBlockName() const { return m_blockName; }
    void SetBlockName(const zvl::WString& name) { m_blockName = name; }
    // Index 0 scaleX, 1 scaleY; 0.0 / no change for other indexes.
    double GetValue(int index) const;
    void SetValue(int index, double value);
    // Converted as for texts (reversed sense, reduced); the raw forms read and write the stored value.
    double GetRotation() const;
    void SetRotation(double rotation);
    double GetRotationRaw() const { return m_rotation; }
    void SetRotationRaw(double rotation) { m_rotation = rotation; }
    const std::shared_ptr<QVBlockDefinition>& GetBlock() const { return m_block; }
    void SetBlock(const std::shared_ptr<QVBlockDefinition>& block) { m_block = block; }

private:
    zvl::WString m_blockName;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    double m_rotation = 0.0;
    std::shared_ptr<QVBlockDefinition> m_block;
};

} // namespace zvl::qv

// Object groups: named sets of data objects that refer to, and never own, their members.
namespace zvl::qv {

class QVDataCloner;
class QVDataObject;

// Members by the object name they had when added (case-sensitive order). Walked with
// ResetIteration, then GetNext until null.
class QV_API QVObjectGroup : public QVNamedObject, public QVSecondName
{
public:
    using MemberMap = std::map<zvl::WString, QVDataObject*>;

    QVObjectGroup();
    // A copy shares the members and starts its walk at the first member.
    QVObjectGroup(const QVObjectGroup& other);
    QVObjectGroup& operator=(const QVObjectGroup& other);
    ~QVObjectGroup() override;

    // Enters the object under its current name, replacing a member of that name; null is ignored.
    virtual void AddMember(QVDataObject* object);
    virtual void ResetIteration();
    // The member at the cursor, then the cursor moves on; null at the end.
    virtual QVDataObject* GetNext();
    virtual bool IsNameSet() const { return true; }
    // Takes the source's names; with a cloner adds the cloner's copy of every source member
    // (keeping its own members), without one takes the source's members.
    virtual void CopyFrom(const QVObjectGroup& source, QVDataCloner* cloner);

    // Exact, case-sensitive match; null when none.
    QVDataObject* FindMember(const zvl::WString& name) const;
    // A new group filled by CopyFrom(*this, nullptr); the caller owns it.
    QVObjectGroup* Clone() const;

protected:
    MemberMap m_members;
    // The walk position; mutable so that CopyFrom can walk a const source.
    mutable MemberMap::const_iterator m_cursor;
};

// A group that also keeps the order of AddMember and remembers whether its name was set.
class QV_API QVOrderedObjectGroup : public QVObjectGroup
{
public:
    QVOrderedObjectGroup();
    QVOrderedObjectGroup(const QVOrderedObjectGroup& other);
    QVOrderedObjectGroup& operator=(const QVOrderedObjectGroup& other);
    // Copies the group part and takes the order; the source's order is left empty.
    QVOrderedObjectGroup(QVOrderedObjectGroup&& other) noexcept;
    QVOrderedObjectGroup& operator=(QVOrderedObjectGroup&& other) noexcept;
    ~QVOrderedObjectGroup() override;

    // Also marks the name as set.
    void SetName(const zvl::WString& name) override;
    const zvl::WString& GetName() const override { return QVObjectGroup::GetName(); }
    // Also appends to the order, null and replaced members included.
    void AddMember(QVDataObject* object) override;
    void ResetIteration() override;
    // The members in the order they were added; null entries are skipped.
    QVDataObject* GetNext() override;
    bool IsNameSet() const override { return m_nameSet != 0; }

    // A new ordered group filled by CopyFrom(*this, nullptr) with this group's name-set flag and
    // walk position; the caller owns it.
    QVOrderedObjectGroup* Clone() const;

private:
    friend class QVObjectGroup;

    std::vector<QVDataObject*> m_order;
    mutable std::uint64_t m_index = 0;
    std::uint8_t m_nameSet = 0;
};

} // namespace zvl::qv
