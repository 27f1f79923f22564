<?xml version="1.0" encoding="UTF-8"?>
<!--
  excel.xsl: an Excel workbook package ("xl/workbook.xml") into marked XML:
  each worksheet becomes a heading with its name and a table of its cells,
  each cell a "zor:xlc" element with its reference and, for a number, its value and
  number format, for text the text itself (from the shared strings).
  Post-processing places the cells by row and column and formats the
  numbers; the recipe turns the row and column marks into codes.
  Written for zindle.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    xmlns:rel="http://schemas.openxmlformats.org/package/2006/relationships"
    xmlns="urn:zindle:marked-xml"
    xmlns:zor="urn:zindle:codes"
    xmlns:exsl="http://exslt.org/common"
    xmlns:i="urn:zindle:excel-index"
    exclude-result-prefixes="x r rel exsl i">

  <xsl:output method="xml" encoding="UTF-8" indent="no"/>
  <xsl:strip-space elements="*"/>
  <xsl:preserve-space elements="x:t"/>

  <xsl:variable name="rels" select="document('xl/_rels/workbook.xml.rels')/rel:Relationships"/>
  <xsl:variable name="strings" select="document('xl/sharedStrings.xml')/x:sst"/>
  <xsl:variable name="styles" select="document('xl/styles.xml')/x:styleSheet"/>

  <!-- Cell formats and shared strings by their number, and number formats by
       their id, through keys: a predicate such as x:xf[$n] is tried on every
       format for every cell, which made large sheets take minutes. -->
  <xsl:variable name="formatIndex">
    <xsl:for-each select="$styles/x:cellXfs/x:xf"><i:f n="{position() - 1}" id="{@numFmtId}"/></xsl:for-each>
  </xsl:variable>
  <xsl:variable name="stringIndex">
    <xsl:for-each select="$strings/x:si">
      <i:s n="{position() - 1}"><xsl:for-each select=".//x:t"><xsl:value-of select="."/></xsl:for-each></i:s>
    </xsl:for-each>
  </xsl:variable>
  <xsl:key name="format" match="i:f" use="@n"/>
  <xsl:key name="string" match="i:s" use="@n"/>
  <xsl:key name="own-format" match="x:numFmt" use="@numFmtId"/>

  <xsl:template match="/">
    <document>
      <head/>
      <body>
        <xsl:for-each select="x:workbook/x:sheets/x:sheet">
          <xsl:variable name="target" select="$rels/rel:Relationship[@Id=current()/@r:id]/@Target"/>
          <xsl:variable name="path">
            <xsl:choose>
              <xsl:when test="starts-with($target, '/')"><xsl:value-of select="substring($target, 2)"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="concat('xl/', $target)"/></xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <!-- No style map comes with workbooks: the sheet's name is a heading by its codes. -->
          <xsl:processing-instruction name="zor">$es~h1.`</xsl:processing-instruction>
          <text><xsl:value-of select="@name"/></text>
          <xsl:processing-instruction name="zor">$ee~h1.`</xsl:processing-instruction>
          <!-- The cells are a table: post-processing writes a row's cells
               apart by the table's cell codes and its rows by line ends. -->
          <xsl:variable name="cells" select="document($path)/x:worksheet/x:sheetData/x:row/x:c[string(x:v) or x:is]"/>
          <xsl:if test="$cells">
            <xsl:processing-instruction name="zor">$htbs`</xsl:processing-instruction>
            <zor:xlsheetData/>
            <xsl:apply-templates select="$cells"/>
            <xsl:processing-instruction name="zor">$htbe`</xsl:processing-instruction>
          </xsl:if>
        </xsl:for-each>
      </body>
    </document>
  </xsl:template>

  <!-- The format text of a cell's style: its own code, or the built-in one. -->
  <xsl:template name="format">
    <xsl:param name="style"/>
    <xsl:variable name="n" select="string(number($style))"/>
    <xsl:variable name="id">
      <xsl:for-each select="exsl:node-set($formatIndex)"><xsl:value-of select="key('format', $n)/@id"/></xsl:for-each>
    </xsl:variable>
    <xsl:variable name="own">
      <xsl:if test="string($id)">
        <xsl:for-each select="$styles"><xsl:value-of select="key('own-format', $id)[parent::x:numFmts]/@formatCode"/></xsl:for-each>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($own)"><xsl:value-of select="$own"/></xsl:when>
      <xsl:when test="$id='1'">0</xsl:when>
      <xsl:when test="$id='2'">0.00</xsl:when>
      <xsl:when test="$id='3'">#,##0</xsl:when>
      <xsl:when test="$id='4'">#,##0.00</xsl:when>
      <xsl:when test="$id='9'">0%</xsl:when>
      <xsl:when test="$id='10'">0.00%</xsl:when>
      <xsl:when test="$id='11'">0.00E+00</xsl:when>
      <xsl:when test="$id='12'"># ?/?</xsl:when>
      <xsl:when test="$id='13'"># ??/??</xsl:when>
      <xsl:when test="$id='14'">mm-dd-yy</xsl:when>
      <xsl:when test="$id='15'">d-mmm-yy</xsl:when>
      <xsl:when test="$id='16'">d-mmm</xsl:when>
      <xsl:when test="$id='17'">mmm-yy</xsl:when>
      <xsl:when test="$id='18'">h:mm AM/PM</xsl:when>
      <xsl:when test="$id='19'">h:mm:ss AM/PM</xsl:when>
      <xsl:when test="$id='20'">h:mm</xsl:when>
      <xsl:when test="$id='21'">h:mm:ss</xsl:when>
      <xsl:when test="$id='22'">m/d/yy h:mm</xsl:when>
      <xsl:when test="$id='37'">#,##0 ;(#,##0)</xsl:when>
      <xsl:when test="$id='38'">#,##0 ;[Red](#,##0)</xsl:when>
      <xsl:when test="$id='39'">#,##0.00;(#,##0.00)</xsl:when>
      <xsl:when test="$id='40'">#,##0.00;[Red](#,##0.00)</xsl:when>
      <xsl:when test="$id='45'">mm:ss</xsl:when>
      <xsl:when test="$id='46'">[h]:mm:ss</xsl:when>
      <xsl:when test="$id='47'">mmss.0</xsl:when>
      <xsl:when test="$id='48'">##0.0E+0</xsl:when>
      <xsl:when test="$id='49'">@</xsl:when>
      <xsl:otherwise>General</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="x:c">
    <xsl:choose>
      <xsl:when test="@t='s'">
        <xsl:variable name="n" select="string(number(x:v))"/>
        <zor:xlc r="{@r}"><text><xsl:for-each select="exsl:node-set($stringIndex)"><xsl:value-of select="key('string', $n)"/></xsl:for-each></text></zor:xlc>
      </xsl:when>
      <xsl:when test="@t='inlineStr'">
        <zor:xlc r="{@r}"><text><xsl:for-each select="x:is//x:t"><xsl:value-of select="."/></xsl:for-each></text></zor:xlc>
      </xsl:when>
      <xsl:when test="@t='str' or @t='e'">
        <zor:xlc r="{@r}"><text><xsl:value-of select="x:v"/></text></zor:xlc>
      </xsl:when>
      <xsl:when test="@t='b'">
        <zor:xlc r="{@r}"><text><xsl:choose><xsl:when test="x:v='1'">TRUE</xsl:when><xsl:otherwise>FALSE</xsl:otherwise></xsl:choose></text></zor:xlc>
      </xsl:when>
      <xsl:when test="string(x:v)">
        <xsl:variable name="format"><xsl:call-template name="format"><xsl:with-param name="style" select="concat('0', @s)"/></xsl:call-template></xsl:variable>
        <xsl:choose>
          <!-- "General" is no format code: the value as the sheet holds it.
               Spreadsheets read the word in any case ("GENERAL"). -->
          <xsl:when test="translate($format, 'GENRAL', 'genral')='general'"><zor:xlc r="{@r}"><text><xsl:value-of select="x:v"/></text></zor:xlc></xsl:when>
          <xsl:otherwise><zor:xlc r="{@r}" num="{x:v}" format="{$format}"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
