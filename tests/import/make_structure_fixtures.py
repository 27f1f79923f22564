#!/usr/bin/env python3
"""Makes the office documents of the structure tests in the folder given.

Each holds what a transcriber meets most: a table with a heading row and a
merged cell, numbered lists (two levels, separate lists, a start value), a
hyperlink and a picture with its alternative text. The documents are built
with python3-docx and python3-odf; what python3-docx cannot write (the
heading-row mark, the numbering definitions, the hyperlink) is added to the
package's XML here.

  make_structure_fixtures.py FOLDER
"""
import sys, os, re, struct, zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_import_fixtures import rewrite_zip, W, R

TABLE = [['Fruit', 'Price', 'Stock'],
         ['Apple', '12', '100'],
         ['Pear', '7', '5']]

def tiny_png():
    """A one-pixel PNG, enough for a picture part."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    ihdr = struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
            chunk(b'IDAT', zlib.compress(b'\x00\xff\xff\xff')) + chunk(b'IEND', b''))

NUMBERING = ('<w:abstractNum w:abstractNumId="90"><w:multiLevelType w:val="multilevel"/>'
             '<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>'
             '<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%1.%2)"/></w:lvl>'
             '</w:abstractNum>'
             '<w:abstractNum w:abstractNumId="91"><w:multiLevelType w:val="singleLevel"/>'
             '<w:lvl w:ilvl="0"><w:start w:val="5"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>'
             '</w:abstractNum>')
NUMS = ('<w:num w:numId="90"><w:abstractNumId w:val="90"/></w:num>'
        '<w:num w:numId="91"><w:abstractNumId w:val="90"/>'
        '<w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num>'
        '<w:num w:numId="92"><w:abstractNumId w:val="91"/></w:num>')

# Paragraph marker, list instance and level of each numbered item.
ITEMS = [('Bread', 90, 0), ('Rye', 90, 1), ('Milk', 90, 0), ('Skimmed', 90, 1), ('Whole', 90, 1),
         ('Again one', 91, 0), ('Again two', 91, 0), ('Fifth', 92, 0), ('Sixth', 92, 0)]

def make_docx(path):
    import docx
    d = docx.Document()
    d.add_heading('Shopping', level=1)
    d.add_paragraph('Before the table.')
    t = d.add_table(rows=4, cols=3)
    for r, row in enumerate(TABLE):
        for c, text in enumerate(row):
            t.cell(r, c).text = text
    merged = t.cell(3, 0).merge(t.cell(3, 1))
    merged.text = 'Total of both'
    t.cell(3, 2).text = '105'
    t.cell(2, 2).add_paragraph('on order')
    d.add_paragraph('After the table.')
    for text, _, _ in ITEMS:
        d.add_paragraph(text)
    d.add_paragraph('Visit LINK_HERE today.')
    png = os.path.join(os.path.dirname(path), 'dot.png')
    with open(png, 'wb') as f:
        f.write(tiny_png())
    d.add_picture(png)
    d.save(path)

    def document(data):
        s = data.decode('utf-8')
        # The first row repeats as the table's header.
        s = s.replace('<w:tr>', '<w:tr><w:trPr><w:tblHeader/></w:trPr>', 1)
        for text, num, lvl in ITEMS:
            s = s.replace('<w:p><w:r><w:t>%s</w:t>' % text,
                          '<w:p><w:pPr><w:numPr><w:ilvl w:val="%d"/><w:numId w:val="%d"/></w:numPr></w:pPr>'
                          '<w:r><w:t>%s</w:t>' % (lvl, num, text), 1)
        s = re.sub(r'<w:r>(?:(?!<w:r>).)*?Visit LINK_HERE today.</w:t></w:r>',
                   '<w:r><w:t xml:space="preserve">Visit </w:t></w:r>'
                   '<w:hyperlink r:id="rIdLink1"><w:r><w:t>our site</w:t></w:r></w:hyperlink>'
                   '<w:r><w:t xml:space="preserve"> today.</w:t></w:r>', s)
        s = re.sub(r'(<wp:docPr [^>]*?)(/?>)', r'\1 descr="A red apple"\2', s, count=1)
        return s.encode('utf-8')
    def numbering(data):
        s = data.decode('utf-8')
        s = re.sub(r'(<w:numbering[^>]*>)', lambda m: m.group(1) + NUMBERING, s, count=1)
        return s.replace('</w:numbering>', NUMS + '</w:numbering>').encode('utf-8')
    def rels(data):
        s = data.decode('utf-8')
        add = ('<Relationship Id="rIdLink1" Type="%s/hyperlink" Target="http://example.org/shop?a=1&amp;b=2" '
               'TargetMode="External"/>') % R
        return s.replace('</Relationships>', add + '</Relationships>').encode('utf-8')
    rewrite_zip(path, {'word/document.xml': document, 'word/numbering.xml': numbering,
                       'word/_rels/document.xml.rels': rels})

def make_odt(path):
    from odf.opendocument import OpenDocumentText
    from odf.text import H, P, List, ListItem, ListStyle, ListLevelStyleNumber
    from odf.table import Table, TableColumn, TableRow, TableCell, TableHeaderRows, CoveredTableCell
    doc = OpenDocumentText()
    numbered = ListStyle(name='Numbered')
    numbered.addElement(ListLevelStyleNumber(level=1, numformat='1', numsuffix='.'))
    numbered.addElement(ListLevelStyleNumber(level=2, numformat='a', numsuffix=')', displaylevels=2))
    from_seven = ListStyle(name='FromSeven')
    from_seven.addElement(ListLevelStyleNumber(level=1, numformat='1', numsuffix='.', startvalue=7))
    doc.automaticstyles.addElement(numbered)
    doc.automaticstyles.addElement(from_seven)
    doc.text.addElement(H(outlinelevel=1, text='Shopping'))
    doc.text.addElement(P(text='Before the table.'))
    t = Table(name='Prices')
    t.addElement(TableColumn(numbercolumnsrepeated=3))
    head = TableHeaderRows()
    t.addElement(head)
    for r, row in enumerate(TABLE):
        tr = TableRow()
        for c, text in enumerate(row):
            cell = TableCell()
            cell.addElement(P(text=text))
            if r == 2 and c == 2:
                cell.addElement(P(text='on order'))
            tr.addElement(cell)
        (head if r == 0 else t).addElement(tr)
    tr = TableRow()
    cell = TableCell(numbercolumnsspanned=2)
    cell.addElement(P(text='Total of both'))
    tr.addElement(cell)
    tr.addElement(CoveredTableCell())
    cell = TableCell()
    cell.addElement(P(text='105'))
    tr.addElement(cell)
    t.addElement(tr)
    doc.text.addElement(t)
    doc.text.addElement(P(text='After the table.'))

    def numbered_list(style, items):
        lst = List(stylename=style)
        for text, sub in items:
            item = ListItem()
            item.addElement(P(text=text))
            if sub:
                inner = List()
                for s in sub:
                    i2 = ListItem()
                    i2.addElement(P(text=s))
                    inner.addElement(i2)
                item.addElement(inner)
            lst.addElement(item)
        doc.text.addElement(lst)
    numbered_list(numbered, [('Bread', ['Rye']), ('Milk', ['Skimmed', 'Whole']), ('Eggs', [])])
    doc.text.addElement(P(text='Between the lists.'))
    numbered_list(numbered, [('Again one', []), ('Again two', [])])
    numbered_list(from_seven, [('Seventh', [])])
    doc.save(path)

def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    make_docx(os.path.join(folder, 'structure.docx'))
    make_odt(os.path.join(folder, 'structure.odt'))

if __name__ == '__main__':
    main()
