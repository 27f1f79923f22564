<?xml version="1.0" encoding="UTF-8"?>
<!--
  pages.xsl: the body text of a Pages document of the older package format
  ("index.xml") into marked XML. Each paragraph becomes a "p" whose class is
  the name of its paragraph style ("Heading 1", "Body"), which the Word style
  map of the document's template turns into a style; character styles with
  bold, italic or underline give the runs their letters; tabs, line breaks,
  page breaks, links and footnotes become what the Word package stylesheet
  makes of them. Written for zindle.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:sl="http://developer.apple.com/namespaces/sl"
    xmlns:sf="http://developer.apple.com/namespaces/sf"
    xmlns:sfa="http://developer.apple.com/namespaces/sfa"
    xmlns="urn:zindle:marked-xml"
    xmlns:zor="urn:zindle:codes"
    exclude-result-prefixes="sl sf sfa">

  <xsl:output method="xml" encoding="UTF-8" indent="no"/>
  <xsl:strip-space elements="sl:* sf:text-storage sf:text-body sf:section sf:layout sf:container-hint"/>

  <xsl:param name="ignore_bold" select="'false'"/>
  <xsl:param name="ignore_italics" select="'false'"/>
  <xsl:param name="ignore_underline" select="'false'"/>
  <xsl:param name="phpb" select="'true'"/>

  <xsl:template match="/">
    <document>
      <head/>
      <body>
        <xsl:apply-templates select="(//sf:text-storage[@sf:kind='body'])[1]//sf:p"/>
      </body>
    </document>
  </xsl:template>

  <!-- The name of a style by its identifier (a reference to one, or one
       defined in place). -->
  <xsl:template name="style-name">
    <xsl:param name="ident"/>
    <xsl:value-of select="(//sf:paragraphstyle[@sf:ident=$ident]/@sf:name | //sf:paragraphstyle[@sf:ident=$ident]/@sf:parent-ident)[1]"/>
  </xsl:template>

  <xsl:template match="sf:p">
    <xsl:message>progress sf:p</xsl:message>
    <p>
      <xsl:attribute name="class"><xsl:call-template name="style-name"><xsl:with-param name="ident" select="@sf:style"/></xsl:call-template></xsl:attribute>
      <xsl:apply-templates select="node()" mode="inline"/>
    </p>
  </xsl:template>

  <xsl:template name="flag">
    <xsl:param name="map"/>
    <xsl:param name="name"/>
    <xsl:value-of select="boolean($map/*[local-name()=$name]/sf:number[@sfa:number='1' or @sfa:number='true'])"/>
  </xsl:template>

  <xsl:template match="text()" mode="inline">
    <xsl:variable name="ident" select="ancestor::sf:span[@sf:style][1]/@sf:style"/>
    <xsl:variable name="map" select="//sf:characterstyle[@sf:ident=$ident]/sf:property-map"/>
    <xsl:variable name="b"><xsl:call-template name="flag"><xsl:with-param name="map" select="$map"/><xsl:with-param name="name" select="'bold'"/></xsl:call-template></xsl:variable>
    <xsl:variable name="i"><xsl:call-template name="flag"><xsl:with-param name="map" select="$map"/><xsl:with-param name="name" select="'italic'"/></xsl:call-template></xsl:variable>
    <xsl:variable name="u"><xsl:call-template name="flag"><xsl:with-param name="map" select="$map"/><xsl:with-param name="name" select="'underline'"/></xsl:call-template></xsl:variable>
    <xsl:variable name="set">
      <xsl:if test="$b='true' and $ignore_bold!='true'">b</xsl:if>
      <xsl:if test="$i='true' and $ignore_italics!='true'">i</xsl:if>
      <xsl:if test="$u='true' and $ignore_underline!='true'">u</xsl:if>
    </xsl:variable>
    <text>
      <xsl:if test="string($set)"><xsl:attribute name="attribset"><xsl:value-of select="$set"/></xsl:attribute></xsl:if>
      <xsl:value-of select="."/>
    </text>
  </xsl:template>

  <xsl:template match="sf:tab" mode="inline"><text><zor:tab/></text></xsl:template>
  <xsl:template match="sf:br|sf:lnbr|sf:crbr" mode="inline"><text><zor:newline/></text></xsl:template>
  <xsl:template match="sf:pgbr|sf:sectbr" mode="inline"><xsl:if test="$phpb='true'"><text><zor:hardpage/></text></xsl:if></xsl:template>
  <xsl:template match="sf:link" mode="inline">
    <xsl:processing-instruction name="zorlink"/>
    <text><xsl:value-of select="@href"/></text>
    <xsl:processing-instruction name="zorlink"/>
    <xsl:apply-templates select="node()" mode="inline"/>
    <xsl:processing-instruction name="zorlink"/>
  </xsl:template>
  <xsl:template match="sf:footnote" mode="inline">
    <xsl:processing-instruction name="zor">$es~NoteRef`</xsl:processing-instruction>
    <text><xsl:value-of select="count(preceding::sf:footnote) + 1"/></text>
    <xsl:processing-instruction name="zor">$ee~NoteRef`</xsl:processing-instruction>
    <xsl:processing-instruction name="zor">$es~FootnoteEmbed`</xsl:processing-instruction>
    <xsl:apply-templates select=".//sf:p/node()" mode="inline"/>
    <xsl:processing-instruction name="zor">$ee~FootnoteEmbed`</xsl:processing-instruction>
  </xsl:template>
  <xsl:template match="sf:attachment|sf:bookmark|sf:selection-start|sf:selection-end|sf:insertion-point" mode="inline"/>
  <xsl:template match="*" mode="inline"><xsl:apply-templates select="node()" mode="inline"/></xsl:template>
</xsl:stylesheet>
