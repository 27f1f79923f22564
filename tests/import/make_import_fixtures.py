#!/usr/bin/env python3
"""Makes the office documents of the import tests in the folder given.

The documents are built with the office libraries of the distribution
(python3-docx, python3-odf, python3-openpyxl); what those libraries cannot
write (a footnote, a hyperlink, an Office Math equation) is added to the
package's XML here. Each document holds the same small set of features:
a heading, a paragraph with bold and italic runs and non-ASCII letters, a
numbered list, a note, a hyperlink, a page break, a tab and an equation.

  make_import_fixtures.py FOLDER [--pages N [--notes]]
      (N: a large document of N pages; --notes: with a footnote on each page)
"""
import sys, os, zipfile, io, re

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
M = 'http://schemas.openxmlformats.org/officeDocument/2006/math'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'

def rewrite_zip(path, changes):
    """Replaces or adds parts of a zip package: changes maps name -> bytes or a function of the old bytes."""
    with zipfile.ZipFile(path) as z:
        parts = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    names = [n for n, _ in parts]
    out = []
    for n, data in parts:
        c = changes.get(n)
        out.append((n, c(data) if callable(c) else (c if c is not None else data)))
    for n, c in changes.items():
        if n not in names:
            out.append((n, c(None) if callable(c) else c))
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for n, data in out:
            z.writestr(n, data)

def make_docx(path, pages=0, notes=False):
    import docx
    from docx.enum.text import WD_BREAK
    d = docx.Document()
    d.add_heading('Caf\u00e9 Report', level=1)
    p = d.add_paragraph('Plain text, ')
    p.add_run('bold').bold = True
    p.add_run(' and ')
    p.add_run('italic').italic = True
    p.add_run(' with na\u00efve \u00fcber letters.')
    p.add_run('NOTE_HERE')
    d.add_paragraph('First item', style='List Number')
    d.add_paragraph('Second item', style='List Number')
    p = d.add_paragraph('Visit LINK_HERE today.')
    p = d.add_paragraph('Before the break.')
    p.add_run().add_break(WD_BREAK.PAGE)
    p = d.add_paragraph('Name')
    p.add_run('\tvalue')
    d.add_paragraph('EQUATION_HERE')
    for n in range(pages):
        d.add_heading('Chapter %d' % (n + 1), level=2)
        for k in range(12):
            q = d.add_paragraph('This is paragraph %d of page %d, with some ' % (k + 1, n + 1))
            if notes and k == 0:
                q.add_run('PAGEFOOT_HERE')
            q.add_run('emphasised').italic = True
            q.add_run(' words and a longer sentence that fills the line with ordinary English text.')
    d.save(path)

    run = '<w:r><w:t xml:space="preserve">%s</w:t></w:r>'
    def document(data):
        s = data.decode('utf-8')
        # A footnote reference where the marker run is.
        s = re.sub(r'<w:r>(?:(?!<w:r>).)*?NOTE_HERE</w:t></w:r>',
                   '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteReference w:id="1"/></w:r>', s)
        s = re.sub(r'<w:r>(?:(?!<w:r>).)*?Visit LINK_HERE today.</w:t></w:r>',
                   run % 'Visit ' + '<w:hyperlink r:id="rIdLink1"><w:r><w:t>our site</w:t></w:r></w:hyperlink>' + run % ' today.', s)
        omml = ('<m:oMathPara><m:oMath><m:r><m:t>x</m:t></m:r><m:r><m:t>=</m:t></m:r>'
                '<m:f><m:num><m:r><m:t>1</m:t></m:r></m:num><m:den><m:sSup><m:e><m:r><m:t>y</m:t></m:r></m:e>'
                '<m:sup><m:r><m:t>2</m:t></m:r></m:sup></m:sSup></m:den></m:f></m:oMath></m:oMathPara>')
        s = re.sub(r'<w:r>(?:(?!<w:r>).)*?EQUATION_HERE</w:t></w:r>', omml, s)
        ids = iter(range(2, pages + 2))
        s = re.sub(r'<w:r>(?:(?!<w:r>).)*?PAGEFOOT_HERE</w:t></w:r>',
                   lambda m: '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteReference w:id="%d"/></w:r>' % next(ids), s)
        if 'xmlns:m=' not in s:
            s = s.replace('<w:document ', '<w:document xmlns:m="%s" ' % M, 1)
        return s.encode('utf-8')
    footnotes = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                 '<w:footnotes xmlns:w="%s">'
                 '<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
                 '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>'
                 '<w:footnote w:id="1"><w:p><w:pPr><w:pStyle w:val="FootnoteText"/></w:pPr>'
                 '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteRef/></w:r>'
                 '<w:r><w:t xml:space="preserve"> A note with \u00e9t\u00e9.</w:t></w:r></w:p></w:footnote>'
                 '%s</w:footnotes>') % (W, ''.join(
                     '<w:footnote w:id="%d"><w:p><w:pPr><w:pStyle w:val="FootnoteText"/></w:pPr>'
                     '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteRef/></w:r>'
                     '<w:r><w:t xml:space="preserve"> The note of page %d.</w:t></w:r></w:p></w:footnote>' % (n + 2, n + 1)
                     for n in range(pages if notes else 0)))
    def rels(data):
        s = data.decode('utf-8')
        add = ('<Relationship Id="rIdLink1" Type="%s/hyperlink" Target="http://example.org/page" TargetMode="External"/>'
               '<Relationship Id="rIdFoot1" Type="%s/footnotes" Target="footnotes.xml"/>') % (R, R)
        return s.replace('</Relationships>', add + '</Relationships>').encode('utf-8')
    def types(data):
        s = data.decode('utf-8')
        add = ('<Override PartName="/word/footnotes.xml" ContentType='
               '"application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"/>')
        return s.replace('</Types>', add + '</Types>').encode('utf-8')
    rewrite_zip(path, {'word/document.xml': document, 'word/footnotes.xml': footnotes.encode('utf-8'),
                       'word/_rels/document.xml.rels': rels, '[Content_Types].xml': types})

def make_odt(path):
    from odf.opendocument import OpenDocumentText
    from odf.style import Style, TextProperties
    from odf.text import H, P, Span, List, ListItem, Note, NoteCitation, NoteBody, A, Tab, SoftPageBreak
    doc = OpenDocumentText()
    bold = Style(name='Bold', family='text'); bold.addElement(TextProperties(fontweight='bold'))
    italic = Style(name='Italic', family='text'); italic.addElement(TextProperties(fontstyle='italic'))
    doc.automaticstyles.addElement(bold); doc.automaticstyles.addElement(italic)
    doc.text.addElement(H(outlinelevel=1, stylename='Heading_20_1', text='Caf\u00e9 Report'))
    p = P(stylename='Text_20_body', text='Plain text, ')
    p.addElement(Span(stylename=bold, text='bold')); p.addText(' and ')
    p.addElement(Span(stylename=italic, text='italic')); p.addText(' with na\u00efve \u00fcber letters.')
    note = Note(id='ftn1', noteclass='footnote'); note.addElement(NoteCitation(text='1'))
    body = NoteBody(); body.addElement(P(stylename='Footnote', text='A note with \u00e9t\u00e9.')); note.addElement(body)
    p.addElement(note)
    doc.text.addElement(p)
    lst = List()
    for t in ('First item', 'Second item'):
        item = ListItem(); item.addElement(P(text=t)); lst.addElement(item)
    doc.text.addElement(lst)
    p = P(stylename='Text_20_body', text='Visit ')
    p.addElement(A(href='http://example.org/page', text='our site')); p.addText(' today.')
    doc.text.addElement(p)
    doc.text.addElement(SoftPageBreak())
    p = P(stylename='Text_20_body', text='Name'); p.addElement(Tab()); p.addText('value')
    doc.text.addElement(p)
    doc.save(path)

def make_xlsx(path):
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = 'Prices'
    ws['A1'] = 'Item'; ws['B1'] = 'Price'
    ws['A2'] = 'Caf\u00e9'; ws['B2'] = 2.5; ws['B2'].number_format = '0.00'
    ws['A4'] = 'Total'; ws['C4'] = 1234
    wb.save(path)

def make_ods(path):
    """A spreadsheet of two sheets: words and numbers in cells."""
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    for name, rows in (('Prices', [['Item', 'Price'], ['Coffee', 2.5], ['Tea', 1.75]]),
                       ('Notes', [['Open daily from nine']])):
        table = Table(name=name)
        for row in rows:
            tr = TableRow()
            for value in row:
                if isinstance(value, float):
                    cell = TableCell(valuetype='float', value=value)
                    cell.addElement(P(text=str(value)))
                else:
                    cell = TableCell(valuetype='string')
                    cell.addElement(P(text=value))
                tr.addElement(cell)
            table.addElement(tr)
        doc.spreadsheet.addElement(table)
    doc.save(path)

def make_symbols_docx(path):
    """Symbol-font characters as Word writes them: a w:sym element and a
    private-use character in a Symbol run."""
    import docx
    d = docx.Document()
    d.add_paragraph('Angle SYM_HERE here and BULLET_HERE there.')
    d.save(path)
    def document(data):
        text = data.decode('utf-8')
        text = text.replace('SYM_HERE', '</w:t></w:r><w:r><w:sym w:font="Symbol" w:char="F061"/></w:r><w:r><w:t xml:space="preserve">')
        text = text.replace('BULLET_HERE', '</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/></w:rPr>'
                            '<w:t>\uf0b7</w:t></w:r><w:r><w:t xml:space="preserve">')
        return text.encode('utf-8')
    rewrite_zip(path, {'word/document.xml': document})

def main():
    folder = sys.argv[1]
    pages = int(sys.argv[sys.argv.index('--pages') + 1]) if '--pages' in sys.argv else 0
    os.makedirs(folder, exist_ok=True)
    if pages:
        make_docx(os.path.join(folder, 'large.docx'), pages, '--notes' in sys.argv)
        return
    make_docx(os.path.join(folder, 'features.docx'))
    make_odt(os.path.join(folder, 'features.odt'))
    make_xlsx(os.path.join(folder, 'features.xlsx'))
    make_ods(os.path.join(folder, 'cells.ods'))
    make_symbols_docx(os.path.join(folder, 'symbols.docx'))

if __name__ == '__main__':
    main()
